#pragma once

namespace ludo {

// Always the face value minus one; the wire carries the face value.
enum class DiceNumber : int {
  ONE = 0,
  TWO = 1,
  THREE = 2,
  FOUR = 3,
  FIVE = 4,
  SIX = 5,
};

[[nodiscard]] constexpr int FaceValue(DiceNumber number) { return static_cast<int>(number) + 1; }

}  // namespace ludo
