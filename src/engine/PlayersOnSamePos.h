#pragma once

#include <vector>

namespace ludo {

class TokenScript;

// One board cell holding tokens, in scan order.
struct PlayersOnSamePos {
  int tokenGlobalPos = 0;  // 1..52 on the common track, 100 + seat offset + local position in a home lane
  std::vector<TokenScript*> tokens;
  bool isOnHorizontalLane = false;
};

}  // namespace ludo
