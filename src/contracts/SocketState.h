#pragma once

namespace ludo {

// Where the game-server connection stands. `InitializingCards` is never entered; `Null` is the
// state after a reset (the name NULL is taken by the C library).
enum class SocketState {
  Connecting = 0,
  WaitingForOpponent = 1,
  Game_Running = 2,
  InitializingCards = 3,
  ReConnecting = 4,
  Null = 5,
};

}  // namespace ludo
