#pragma once

#include <array>
#include <string>

namespace ludo {

// One analytics event with its fixed set of parameters: the event's value, ten free strings and
// the three currency numbers every event carries.
struct AnalyticsEvent {
  static constexpr int FREE_PARAMETERS = 10;

  std::string name;
  std::string parameter;
  std::array<std::string, FREE_PARAMETERS> params{};  // "Param_1" .. "Param_10"
  int currencyId = 1;
  int currencyValue = 0;
  int accountBalance = 0;
};

// Where named analytics events go: an analytics service on a phone, a local file on the desktop.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void LogEvent(const AnalyticsEvent& event) = 0;
};

// The desktop form: appends one JSON object per event, one a line, to a file (usually
// "<data dir>/analytics.jsonl"). A file that cannot be written loses the event and logs why.
class JsonLinesAnalytics : public Analytics {
 public:
  explicit JsonLinesAnalytics(std::string filePath) : path(std::move(filePath)) {}
  void LogEvent(const AnalyticsEvent& event) override;
  [[nodiscard]] const std::string& Path() const { return path; }

  // The event as the one line written for it (without the line break).
  [[nodiscard]] static std::string ToJsonLine(const AnalyticsEvent& event);

 private:
  std::string path;
};

}  // namespace ludo
