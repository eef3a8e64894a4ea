/*
 * Tells the menu scene from the in-game one; the game state starts in MainMenu.
 */
#pragma once

namespace ludo {

enum class GameScenes : int {
  MainMenu = 0,
  InGame = 1,
};

}  // namespace ludo
