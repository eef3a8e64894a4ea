#include "host/Analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace ludo {

std::string JsonLinesAnalytics::ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json line;
  line["event"] = event.name;
  line["Parameter"] = event.parameter;
  for (int i = 0; i < AnalyticsEvent::FREE_PARAMETERS; ++i)
    line["Param_" + std::to_string(i + 1)] = event.params[static_cast<std::size_t>(i)];
  line["Currency_Id"] = event.currencyId;
  line["Currency_Value"] = event.currencyValue;
  line["Account_Balance"] = event.accountBalance;
  // Event texts come from the program, but a stray byte must not make the line unreadable.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinesAnalytics::LogEvent(const AnalyticsEvent& event) {
  std::ofstream out(path, std::ios::app);
  if (out) out << ToJsonLine(event) << '\n';
  if (!out) spdlog::warn("analytics event '{}' not written to {}", event.name, path);
}

}  // namespace ludo
