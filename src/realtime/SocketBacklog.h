#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "realtime/DroppedEventLog.h"
#include "realtime/SocketMessages.h"

namespace ludo {

// The inbound queue of the game server's events, worked off one event a queue step so that the
// player sees every roll and move. A backlog longer than a few seconds of steps is no longer
// something to watch: the events a later one stands for are dropped (an older table report, a
// countdown tick before a later tick, a roll or move that a later table report has overtaken), then
// chat and gifts beyond what fits, and last the table's own events, after which the table is known
// to be out of date. Connection events and the server's verdicts are never dropped.
class SocketBacklog {
 public:
  static constexpr double CATCH_UP_SECONDS = 3;
  static constexpr double STEP_SECONDS = 0.2;
  // The longest backlog still shown event by event.
  static constexpr std::size_t PACED_EVENTS = static_cast<std::size_t>(CATCH_UP_SECONDS / STEP_SECONDS);
  // A server that sends only events that may never be dropped still cannot exhaust memory.
  static constexpr std::size_t CAPACITY = 2000;

  // Appends the event received at `now` (seconds) and trims the backlog as above.
  void Push(SocketResponse response, double now);
  // The oldest event, or nothing when none waits.
  std::optional<SocketResponse> Pop(double now);
  // Empties the queue without working it off (the connection was reset).
  void Clear();

  [[nodiscard]] std::size_t size() const { return events.size(); }
  [[nodiscard]] bool empty() const { return events.empty(); }
  // True once since the table's own events were dropped with nothing later standing for them: the
  // board no longer follows the server until the table's state is asked for again.
  [[nodiscard]] bool TakeTableLost();

 private:
  enum class Role {
    Kept,      // connection events, the server's verdicts: always handled
    Report,    // a table report (player objects)
    Replay,    // another player's roll or move, overtaken by any later report
    Tick,      // a countdown or flag whose later value replaces it
    Message,   // chat, gifts, room details: shown, but not the table
    NoAction,  // handled by doing nothing
  };
  struct Waiting {
    SocketResponse response;
    Role role = Role::Kept;
    bool read = false;     // the members below have been read from the data
    bool starts = false;   // a report that starts the match
    bool names = false;    // a report that names a winner
    bool timesOut = false; // a matchmaking countdown that has run out
    std::string chatFrom;  // the sender of a chat line, whose next line replaces it on the table
  };

  [[nodiscard]] static Role RoleOf(SocketEvetns kind);
  static void ReadDetails(Waiting& waiting);
  void DropSuperseded();
  // Drops the oldest waiting event of one of the roles; false when none waits.
  bool DropOldest(bool table, double now);
  void DropAt(std::size_t index, double now);

  std::deque<Waiting> events;
  DroppedEventLog dropped;
  std::size_t compactAt = PACED_EVENTS + 1;
  bool behind = false;         // the backlog has not fitted its few seconds since it was trimmed
  std::size_t superseded = 0;  // dropped since then because later events stood for them
  bool tableLost = false;
};

}  // namespace ludo
