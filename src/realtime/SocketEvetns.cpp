/*
 * Turns an event kind into its name by using the enum value as an index into a table.
 */
#include "realtime/SocketEvetns.h"

#include <array>

namespace ludo {

const char* SocketEvetnsName(SocketEvetns kind) {
  // Entries must stay in the enum's numeric order: kind 3 reads "PLAY_GAME".
  static constexpr std::array<const char*, 17> NAMES = {
      "CONNECT", "DISCONNECT", "RECONNECT_ATTEMPT", "PLAY_GAME", "SINGLE_PLAYER_OBJECT", "MATCH_MAKING_COUNT_DOWN",
      "ROLL_DICE_COUNT_DOWN", "ON_DICE_RESULT_FOUND", "ON_TOKEN_MOVE_EVENT_FOUND", "TOKEN_MOVE_DELAY",
      "ON_RECONNECTED", "ON_MESSAGE_FOUND", "ON_ROOM_DETAILS_FOUND", "IS_BOT_WINNER", "ONLINE_PLAYER_COUNT",
      "SESSION_MESSAGE", "NULL"};
  const auto index = static_cast<std::size_t>(kind);
  // A value past the table also gives "NULL".
  return index < NAMES.size() ? NAMES[index] : "NULL";
}

}  // namespace ludo
