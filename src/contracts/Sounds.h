/*
 * Lists the sound effects and gives each the name that completes its resource path.
 */
#pragma once

#include <string_view>

namespace ludo {

// The sound effects; each is the resource "Sounds/<name>".
enum class Sounds : int {
  Click = 0,
  TokenMove = 1,
  TokenSafeArea = 2,
  TokenPass = 3,
  TokenKill = 4,
  Dice = 5,
  Turn = 6,
};

// Has to grow by hand with the enumeration.
inline constexpr int SOUNDS_COUNT = 7;

[[nodiscard]] constexpr std::string_view SoundName(Sounds sound) {
  switch (sound) {
    case Sounds::Click: return "Click";
    case Sounds::TokenMove: return "TokenMove";
    case Sounds::TokenSafeArea: return "TokenSafeArea";
    case Sounds::TokenPass: return "TokenPass";
    case Sounds::TokenKill: return "TokenKill";
    case Sounds::Dice: return "Dice";
    case Sounds::Turn: break;
  }
  // Turn leaves the switch to end here, as does a value outside the enumeration.
  return "Turn";
}

}  // namespace ludo
