#pragma once

namespace ludo {

// The overlay screens of the in-game scene; the value indexes the screen templates.
enum class InGameScreens : int {
  SocketMessage = 0,
  SearchingScreen = 1,
  LoadingScreen = 2,
  WinnerScreen = 3,
  JoinRequest_msg = 4,
  Message = 5,
  Gift = 6,
  Chat = 7,
  pending = 8,
  PlayWithFriends = 9,
  Settings = 10,
};

inline constexpr int IN_GAME_SCREENS_COUNT = 11;

}  // namespace ludo
