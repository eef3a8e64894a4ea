/*
 * Builds one logger for stderr and, given a data directory, a rotating file, then makes it the
 * default for later spdlog calls.
 */
#include "host/Logging.h"

#include <memory>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <vector>

namespace ludo {

void InitLogging(const std::string& dataDir, bool verbose) {
  std::vector<spdlog::sink_ptr> sinks;
  sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  if (!dataDir.empty()) {
    try {
      constexpr std::size_t MAX_LOG_BYTES = 4 * 1024 * 1024;
      sinks.push_back(
          std::make_shared<spdlog::sinks::rotating_file_sink_mt>(dataDir + "/ludo.log", MAX_LOG_BYTES, 2));
    } catch (const spdlog::spdlog_ex& e) {
      // Goes to the previous default logger, as the new one is not built yet; logging continues on
      // stderr alone.
      spdlog::error("log file not opened: {}", e.what());
    }
  }
  auto logger = std::make_shared<spdlog::logger>("ludo", sinks.begin(), sinks.end());
  logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
  // Warnings and worse are written out at once, so they survive a crash soon after.
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
}

}  // namespace ludo
