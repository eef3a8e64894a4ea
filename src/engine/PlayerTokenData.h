/*
 * Ties a user's id to the position data of four tokens.
 */
#pragma once

#include <array>
#include <string>

#include "engine/TokenPosData.h"

namespace ludo {

struct PlayerTokenData {
  std::string userId;
  std::array<TokenPosData, 4> tokenPos{};
};

}  // namespace ludo
