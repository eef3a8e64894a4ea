/*
 * Queues server events and keeps the queue short enough to be shown one per step. Push gives each
 * event a role and, once the queue reaches compactAt, trims it in three passes: superseded events,
 * then messages, then table events. Pop hands out the oldest event and ends the catching-up state
 * when the rest fits again. Losing a table event in the last pass sets a flag that the owner
 * collects with TakeTableLost after pushing.
 */
#include "realtime/SocketBacklog.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>
#include <utility>

#include "net/EventArguments.h"

namespace ludo {

// The role decides in which pass an event may go. A kind that is given no case falls through to
// Kept, which those passes never drop.
SocketBacklog::Role SocketBacklog::RoleOf(SocketEvetns kind) {
  switch (kind) {
    case SocketEvetns::PLAY_GAME:
      return Role::Report;
    case SocketEvetns::ON_DICE_RESULT_FOUND:
    case SocketEvetns::ON_TOKEN_MOVE_EVENT_FOUND:
      return Role::Replay;
    case SocketEvetns::MATCH_MAKING_COUNT_DOWN:
    case SocketEvetns::ROLL_DICE_COUNT_DOWN:
    case SocketEvetns::IS_BOT_WINNER:
      return Role::Tick;
    case SocketEvetns::ON_MESSAGE_FOUND:
    case SocketEvetns::ON_ROOM_DETAILS_FOUND:
      return Role::Message;
    case SocketEvetns::RECONNECT_ATTEMPT:
    case SocketEvetns::SINGLE_PLAYER_OBJECT:
    case SocketEvetns::TOKEN_MOVE_DELAY:
    case SocketEvetns::ONLINE_PLAYER_COUNT:
    case SocketEvetns::Null:
      return Role::NoAction;
    case SocketEvetns::CONNECT:
    case SocketEvetns::DISCONNECT:
    case SocketEvetns::ON_RECONNECTED:
    case SocketEvetns::SESSION_MESSAGE:
      break;
  }
  return Role::Kept;
}

// Parses the data at most once per event, and only for the three kinds whose content affects
// dropping. The read mark is set before the kind is checked, so the others are not looked at again
// either.
void SocketBacklog::ReadDetails(Waiting& waiting) {
  if (waiting.read) return;
  waiting.read = true;
  const SocketEvetns kind = waiting.response.eventType;
  if (kind != SocketEvetns::PLAY_GAME && kind != SocketEvetns::MATCH_MAKING_COUNT_DOWN &&
      kind != SocketEvetns::ON_MESSAGE_FOUND)
    return;
  const EventArguments args(waiting.response.data);
  const DataView first = args.First();
  if (kind == SocketEvetns::PLAY_GAME && first.Size() > 0) {
    waiting.starts = first.First()["isStart"].IsTrue();
    const std::vector<DataView> players = first.Elements();
    waiting.names = std::any_of(players.begin(), players.end(), [](const DataView& p) { return p["isWin"].IsTrue(); });
  } else if (kind == SocketEvetns::MATCH_MAKING_COUNT_DOWN) {
    const std::optional<double> seconds = first.Number();
    waiting.timesOut = seconds && *seconds <= 0;
  } else if (kind == SocketEvetns::ON_MESSAGE_FOUND && first["title"].TextOr() == "m") {
    // Only a chat line replaces the one before it in the sender's bubble; every gift flies.
    waiting.chatFrom = first["from"].TextOr();
  }
}

void SocketBacklog::Push(SocketResponse response, double now) {
  const Role role = RoleOf(response.eventType);
  events.push_back({std::move(response), role});
  // Only events that are always handled are past the few seconds; a server sending nothing else is
  // still bounded.
  if (events.size() > CAPACITY) DropAt(0, now);
  // PACED_EVENTS is 3 / 0.2 = 15, so compactAt starts at 16 and the sixteenth waiting event causes
  // the first trim.
  if (events.size() < compactAt) return;
  if (!behind)
    spdlog::info("socket: {} events wait, more than {} s to show; dropping what later events stand for",
                 events.size(), CATCH_UP_SECONDS);
  DropSuperseded();
  while (events.size() > PACED_EVENTS && DropOldest(false, now)) {
  }
  while (events.size() > PACED_EVENTS && DropOldest(true, now)) {
  }
  behind = true;
  // Events that may not be dropped are looked at again only once as many more have come.
  compactAt = events.size() > PACED_EVENTS ? 2 * events.size() : PACED_EVENTS + 1;
}

void SocketBacklog::DropSuperseded() {
  bool laterReport = false;
  bool laterStart = false;
  bool laterWinner = false;
  bool laterTimeOut = false;
  std::set<SocketEvetns> laterTicks;
  std::set<std::string> laterChat;
  const std::size_t before = events.size();
  std::deque<Waiting> kept;
  // The walk goes from newest to oldest, so the later... flags describe events already visited.
  // push_front puts the survivors back in their order of arrival.
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    Waiting& event = *it;
    // Only a backlog that is behind needs what the events say, and each is read once.
    ReadDetails(event);
    bool stoodFor = false;
    switch (event.role) {
      case Role::Report:
        // A report's start and its winner happen once: only a later report that also says so stands for it.
        stoodFor = laterReport && (!event.starts || laterStart) && (!event.names || laterWinner);
        laterReport = true;
        laterStart = laterStart || event.starts;
        laterWinner = laterWinner || event.names;
        break;
      case Role::Replay:
        stoodFor = laterReport;
        break;
      case Role::Tick:
        // A countdown that has run out survives later ticks unless one of them has run out too,
        // since it carries the end of the wait and not just a number.
        stoodFor = laterTicks.contains(event.response.eventType) && (!event.timesOut || laterTimeOut);
        laterTicks.insert(event.response.eventType);
        laterTimeOut = laterTimeOut || event.timesOut;
        break;
      case Role::Message:
        // The insert fails when a later line from the same sender was already seen, and that marks
        // this line as replaced.
        stoodFor = !event.chatFrom.empty() && !laterChat.insert(event.chatFrom).second;
        break;
      case Role::NoAction:
        stoodFor = true;
        break;
      case Role::Kept:
        break;
    }
    if (!stoodFor) kept.push_front(std::move(event));
  }
  events = std::move(kept);
  superseded += before - events.size();
}

// With table set it searches the reports, replays and ticks, otherwise the messages and events
// without action. A Kept event is passed over in both cases, so false can be returned while events
// still wait.
bool SocketBacklog::DropOldest(bool table, double now) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Role role = events[i].role;
    const bool isTable = role == Role::Report || role == Role::Replay || role == Role::Tick;
    const bool isShown = role == Role::Message || role == Role::NoAction;
    if (table ? !isTable : !isShown) continue;
    if (table) tableLost = true;
    DropAt(i, now);
    return true;
  }
  return false;
}

void SocketBacklog::DropAt(std::size_t index, double now) {
  // The drop is logged before the erase because the kind is read from the entry; size() - 1 is the
  // count that remains afterwards.
  dropped.Dropped(SocketEvetnsName(events[index].response.eventType), events.size() - 1, now);
  events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<SocketResponse> SocketBacklog::Pop(double now) {
  if (events.empty()) {
    // An empty pop still steps the drop log, which lets it close a flood once the queue has
    // drained.
    dropped.Step(0, now);
    return std::nullopt;
  }
  SocketResponse response = std::move(events.front().response);
  events.pop_front();
  dropped.Step(events.size(), now);
  if (behind && events.size() <= PACED_EVENTS) {
    spdlog::info("socket: caught up with the server; {} events that later ones stood for were dropped", superseded);
    behind = false;
    superseded = 0;
    compactAt = PACED_EVENTS + 1;
  }
  return response;
}

void SocketBacklog::Clear() {
  events.clear();
  dropped.Cleared();
  compactAt = PACED_EVENTS + 1;
  behind = false;
  superseded = 0;
  tableLost = false;
}

bool SocketBacklog::TakeTableLost() { return std::exchange(tableLost, false); }

}  // namespace ludo
