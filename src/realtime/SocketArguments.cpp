/*
 * Reads loosely typed JSON without throwing on bad input: First isolates the event's argument, and
 * the member readers look up a key and fall back to 0 or an empty text, NumberMember by way of
 * Number.
 */
#include "realtime/SocketArguments.h"

#include <cmath>
#include <cstdlib>

namespace ludo {

using nlohmann::json;

std::optional<json> SocketArguments::First(const std::string& argsJson) {
  // With exceptions turned off, broken text parses to a discarded value, which fails the array
  // test below.
  json args = json::parse(argsJson, nullptr, false);
  if (!args.is_array() || args.empty()) return std::nullopt;
  return std::move(args[0]);
}

std::optional<double> SocketArguments::Number(const json& value) {
  double number = 0;
  if (value.is_number()) {
    number = value.get<double>();
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || text.size() > 40) return std::nullopt;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    // The whole text has to be used up: "12" gives 12, while "12px" stops at the p and is refused.
    if (end != text.c_str() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

double SocketArguments::NumberMember(const json& object, std::string_view key) {
  if (!object.is_object()) return 0;
  auto it = object.find(key);
  if (it == object.end()) return 0;
  return Number(*it).value_or(0);
}

std::string SocketArguments::TextMember(const json& object, std::string_view key) {
  if (!object.is_object()) return {};
  auto it = object.find(key);
  if (it == object.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return {};
}

}  // namespace ludo
