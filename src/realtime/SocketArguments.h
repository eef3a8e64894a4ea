#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ludo {

// Tolerant reading of what the game server sends: an event's argument list arrives as JSON text,
// and any member of it may be missing, null or of another type.
class SocketArguments {
 public:
  // Argument 0 of the argument list; nothing when the text is not a non-empty JSON array.
  [[nodiscard]] static std::optional<nlohmann::json> First(const std::string& argsJson);
  // A number, or a text holding one; nothing otherwise (and for values that are not finite).
  [[nodiscard]] static std::optional<double> Number(const nlohmann::json& value);
  // A member read as a number; 0 when it is missing or unusable.
  [[nodiscard]] static double NumberMember(const nlohmann::json& object, std::string_view key);
  // A member read as a text (a number is written out); empty when it is missing or unusable.
  [[nodiscard]] static std::string TextMember(const nlohmann::json& object, std::string_view key);
};

}  // namespace ludo
