#pragma once

#include <vector>

#include "engine/PlayerTokenData.h"

namespace ludo {

// Token positions last reported by the game server, one element per player.
struct TokenPos {
  std::vector<PlayerTokenData> playerTokenPosData;
};

}  // namespace ludo
