#pragma once

namespace ludo {

// The kinds of received events waiting in the socket controller's inbound queue. Nothing sends
// `TOKEN_MOVE_DELAY`; `Null` stands for no kind (the name NULL is taken by the C library).
enum class SocketEvetns {
  CONNECT = 0,
  DISCONNECT = 1,
  RECONNECT_ATTEMPT = 2,
  PLAY_GAME = 3,
  SINGLE_PLAYER_OBJECT = 4,
  MATCH_MAKING_COUNT_DOWN = 5,
  ROLL_DICE_COUNT_DOWN = 6,
  ON_DICE_RESULT_FOUND = 7,
  ON_TOKEN_MOVE_EVENT_FOUND = 8,
  TOKEN_MOVE_DELAY = 9,
  ON_RECONNECTED = 10,
  ON_MESSAGE_FOUND = 11,
  ON_ROOM_DETAILS_FOUND = 12,
  IS_BOT_WINNER = 13,
  ONLINE_PLAYER_COUNT = 14,
  SESSION_MESSAGE = 15,
  Null = 16,
};

[[nodiscard]] const char* SocketEvetnsName(SocketEvetns kind);

}  // namespace ludo
