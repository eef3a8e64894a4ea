#pragma once

#include <cstddef>
#include <string_view>

namespace ludo {

// Reports the events a backlogged inbound queue drops without writing a line per event: the
// first drop of a flood is logged with its kind, later drops are summed and reported at most once
// a second, and the total is logged when the queue has drained.
class DroppedEventLog {
 public:
  static constexpr double REPORT_PERIOD_SECONDS = 1;

  // An event of the named kind was turned away at `now` (seconds) by a queue holding `waiting`.
  void Dropped(std::string_view kind, std::size_t waiting, double now);
  // Called at every queue step: reports the drops not reported yet once a period has passed, and
  // ends the flood once the queue is empty.
  void Step(std::size_t waiting, double now);
  // The queue was emptied without being worked off (the connection was reset).
  void Cleared();

  [[nodiscard]] bool IsDropping() const { return dropping; }

 private:
  void ReportPending(double now);

  bool dropping = false;
  std::size_t unreported = 0;
  std::size_t total = 0;
  double lastReport = 0;
};

}  // namespace ludo
