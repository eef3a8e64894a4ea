#pragma once

#include <string>
#include <string_view>

namespace ludo {

// How room buttons write their numbers.
class RoomTexts {
 public:
  // The shortest decimal form with up to 15 significant digits: 36 -> "36", 35.2 -> "35.2".
  [[nodiscard]] static std::string Amount(double value);
  // A duration in seconds as minutes and seconds, "300" -> "5m 0s"; text that is not a whole
  // number of seconds reads as 0.
  [[nodiscard]] static std::string Duration(std::string_view seconds);
};

}  // namespace ludo
