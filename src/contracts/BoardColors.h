/*
 * Numbers the board colours from 0; match and player records start as BLUE.
 */
#pragma once

namespace ludo {

enum class BoardColors : int {
  BLUE = 0,
  YELLOW = 1,
  GREEN = 2,
  RED = 3,
};

}  // namespace ludo
