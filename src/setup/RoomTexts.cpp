/*
 * Formats amounts and durations for display, falling back to a zero text when a value cannot be
 * written or read.
 */
#include "setup/RoomTexts.h"

#include <charconv>
#include <cstdio>

namespace ludo {

std::string RoomTexts::Amount(double value) {
  char buffer[64];
  const int written = std::snprintf(buffer, sizeof buffer, "%.15g", value);
  if (written < 0 || static_cast<std::size_t>(written) >= sizeof buffer) return "0";
  return buffer;
}

std::string RoomTexts::Duration(std::string_view seconds) {
  long long total = 0;
  const char* end = seconds.data() + seconds.size();
  const auto [stop, error] = std::from_chars(seconds.data(), end, total);
  // Parsing must consume the whole text: "12.5" stops at the dot and gives "0m 0s".
  if (error != std::errc{} || stop != end || total < 0) total = 0;
  return std::to_string(total / 60) + "m " + std::to_string(total % 60) + "s";
}

}  // namespace ludo
