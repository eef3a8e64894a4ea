#pragma once

namespace ludo {

// One token's server-reported local position on its own path.
struct TokenPosData {
  int tokenId = 0;
  int tokenPos = 0;
};

}  // namespace ludo
