/*
 * Condenses a run of dropped events into a few log lines. The first drop is logged at once and
 * later ones are summed, until Step sees an empty queue or Cleared is called; either logs the
 * total and ends the run.
 */
#include "realtime/DroppedEventLog.h"

#include <spdlog/spdlog.h>

namespace ludo {

void DroppedEventLog::Dropped(std::string_view kind, std::size_t waiting, double now) {
  ++total;
  if (!dropping) {
    dropping = true;
    lastReport = now;
    spdlog::error("socket: {} events wait already; dropped a {}; further drops are summed until it has drained",
                  waiting, kind);
    return;
  }
  // The first drop had its own line, so five drops make total 5 but unreported 4.
  ++unreported;
  if (now - lastReport >= REPORT_PERIOD_SECONDS) ReportPending(now);
}

void DroppedEventLog::Step(std::size_t waiting, double now) {
  if (!dropping) return;
  // Reports a pending sum even if no further drop comes.
  if (unreported > 0 && now - lastReport >= REPORT_PERIOD_SECONDS) ReportPending(now);
  if (waiting > 0) return;
  // Also leaves unreported at 0 for the next run.
  if (unreported > 0) ReportPending(now);
  spdlog::warn("socket: event queue drained; {} events were dropped while it was behind", total);
  dropping = false;
  total = 0;
}

void DroppedEventLog::Cleared() {
  if (!dropping) return;
  if (unreported > 0) spdlog::warn("socket: {} more events dropped while the queue was behind", unreported);
  spdlog::warn("socket: event queue emptied; {} events were dropped while it was behind", total);
  dropping = false;
  unreported = 0;
  total = 0;
}

void DroppedEventLog::ReportPending(double now) {
  spdlog::warn("socket: {} more events dropped while the queue was behind", unreported);
  unreported = 0;
  lastReport = now;
}

}  // namespace ludo
