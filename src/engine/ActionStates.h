#pragma once

namespace ludo {

// The computer opponent's categories of a possible move; the row index of its learned table.
enum class ActionStates : int {
  Open = 0,
  Kill = 1,
  Pass = 2,
  InDangerOnWinningPos = 3,
  WinningTokenToSafe = 4,
  NormalTokenToSafe = 5,
  InDangerOnNormalPos = 6,
  Chase = 7,
  Movables = 8,
};

constexpr int ACTION_STATE_COUNT = 9;

}  // namespace ludo
