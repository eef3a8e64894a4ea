#include "realtime/SocketBacklog.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>
#include <utility>

#include "realtime/SocketArguments.h"

namespace ludo {
namespace {

using nlohmann::json;

bool IsTrue(const json& object, const char* key) {
  if (!object.is_object()) return false;
  auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

SocketBacklog::Waiting SocketBacklog::Classify(SocketResponse response) {
  Waiting waiting;
  switch (response.eventType) {
    case SocketEvetns::PLAY_GAME: {
      waiting.role = Role::Report;
      const std::optional<json> players = SocketArguments::First(response.data);
      if (players && players->is_array() && !players->empty()) {
        waiting.starts = IsTrue(players->front(), "isStart");
        waiting.names = std::any_of(players->begin(), players->end(), [](const json& p) { return IsTrue(p, "isWin"); });
      }
      break;
    }
    case SocketEvetns::ON_DICE_RESULT_FOUND:
    case SocketEvetns::ON_TOKEN_MOVE_EVENT_FOUND:
      waiting.role = Role::Replay;
      break;
    case SocketEvetns::MATCH_MAKING_COUNT_DOWN: {
      waiting.role = Role::Tick;
      const std::optional<json> first = SocketArguments::First(response.data);
      const std::optional<double> seconds = first ? SocketArguments::Number(*first) : std::nullopt;
      waiting.timesOut = seconds && *seconds <= 0;
      break;
    }
    case SocketEvetns::ROLL_DICE_COUNT_DOWN:
    case SocketEvetns::IS_BOT_WINNER:
      waiting.role = Role::Tick;
      break;
    case SocketEvetns::ON_MESSAGE_FOUND: {
      waiting.role = Role::Message;
      const std::optional<json> message = SocketArguments::First(response.data);
      // Only a chat line replaces the one before it in the sender's bubble; every gift flies.
      if (message && SocketArguments::TextMember(*message, "title") == "m")
        waiting.chatFrom = SocketArguments::TextMember(*message, "from");
      break;
    }
    case SocketEvetns::ON_ROOM_DETAILS_FOUND:
      waiting.role = Role::Message;
      break;
    case SocketEvetns::RECONNECT_ATTEMPT:
    case SocketEvetns::SINGLE_PLAYER_OBJECT:
    case SocketEvetns::TOKEN_MOVE_DELAY:
    case SocketEvetns::ONLINE_PLAYER_COUNT:
    case SocketEvetns::Null:
      waiting.role = Role::NoAction;
      break;
    case SocketEvetns::CONNECT:
    case SocketEvetns::DISCONNECT:
    case SocketEvetns::ON_RECONNECTED:
    case SocketEvetns::SESSION_MESSAGE:
      waiting.role = Role::Kept;
      break;
  }
  waiting.response = std::move(response);
  return waiting;
}

void SocketBacklog::Push(SocketResponse response, double now) {
  events.push_back(Classify(std::move(response)));
  // Only events that are always handled are past the few seconds; a server sending nothing else is
  // still bounded.
  if (events.size() > CAPACITY) DropAt(0, now);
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
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    Waiting& event = *it;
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
        stoodFor = laterTicks.contains(event.response.eventType) && (!event.timesOut || laterTimeOut);
        laterTicks.insert(event.response.eventType);
        laterTimeOut = laterTimeOut || event.timesOut;
        break;
      case Role::Message:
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
  dropped.Dropped(SocketEvetnsName(events[index].response.eventType), events.size() - 1, now);
  events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<SocketResponse> SocketBacklog::Pop(double now) {
  if (events.empty()) {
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
