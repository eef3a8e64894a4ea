#pragma once

namespace ludo {

// Stored and sent as these integers.
enum class GameMode : int {
  OFFLINE = 0,
  ONLINE = 1,
  PlAY_WITH_FRIENDS = 2,
  LOCAL_PLAYER = 3,
  TOURNAMENT = 4,
};

// Device modes decide every roll, move and winner on this device; the rest follow the game server.
[[nodiscard]] constexpr bool IsDeviceMode(GameMode mode) {
  return mode == GameMode::OFFLINE || mode == GameMode::LOCAL_PLAYER;
}

}  // namespace ludo
