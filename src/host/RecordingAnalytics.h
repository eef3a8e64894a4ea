#pragma once

#include <string>
#include <vector>

#include "host/Analytics.h"
#include "host/HostRecorder.h"

namespace ludo {

// Test double: keeps every event and records "analytics: <event> / <Parameter>".
class RecordingAnalytics : public Analytics {
 public:
  explicit RecordingAnalytics(HostRecorder& hostRecorder) : recorder(hostRecorder) {}
  void LogEvent(const AnalyticsEvent& event) override {
    events.push_back(event);
    recorder.Record("analytics: " + event.name + " / " + event.parameter);
  }

  std::vector<AnalyticsEvent> events;

 private:
  HostRecorder& recorder;
};

}  // namespace ludo
