#pragma once

namespace ludo {

// Which scene's screen enumeration a screen's type belongs to.
enum class ScreenCategory : int {
  MainMenu = 0,
  InGame = 1,
  Registration = 2,
};

}  // namespace ludo
