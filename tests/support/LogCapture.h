#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ludo {

// Keeps what is logged at `minimum` level and above while it lives, in place of the default logger.
class LogCapture {
 public:
  explicit LogCapture(spdlog::level::level_enum minimum = spdlog::level::trace, const std::string& pattern = "")
      : previous(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(text);
    if (!pattern.empty()) sink->set_pattern(pattern);
    auto logger = std::make_shared<spdlog::logger>("capture", sink);
    logger->set_level(minimum);
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(previous); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] std::string Text() const { return text.str(); }
  // The captured lines that contain `part`; the capture starts empty again afterwards.
  std::vector<std::string> Take(const std::string& part = "") {
    std::vector<std::string> lines;
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);)
      if (line.find(part) != std::string::npos) lines.push_back(line);
    text.str("");
    return lines;
  }

 private:
  std::ostringstream text;
  std::shared_ptr<spdlog::logger> previous;
};

}  // namespace ludo
