#pragma once

#include <string_view>

namespace ludo {

class GameState;

// The game server's `onlinePlayerCount` answer ({online, private}), which the game's connection
// and the start-up check's own connection both receive.
namespace OnlineCounts {

// Puts each readable count into the game state and keeps the one there for a count that is
// missing or no count; false when the answer held no count at all.
bool Store(std::string_view argsJson, GameState& game);

}  // namespace OnlineCounts
}  // namespace ludo
