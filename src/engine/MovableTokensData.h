#pragma once

#include <array>
#include <vector>

namespace ludo {

class TokenScript;

// The computer opponent's classification of one roll: one list per action state.
struct MovableTokensData {
  std::array<std::vector<TokenScript*>, 9> movableTokens;
};

}  // namespace ludo
