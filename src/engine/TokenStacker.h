#pragma once

#include <array>
#include <vector>

#include "engine/PlayersOnSamePos.h"
#include "engine/TokenPos.h"

namespace ludo {

class Node;
class PlayerScript;
class TokenScript;
class World;

// Groups the tokens on the board by cell and fans each group out with the stacking layouts, so
// every token on a shared cell stays visible and tappable; also places server-reported positions.
class TokenStacker {
 public:
  using Seats = std::array<PlayerScript*, 4>;

  [[nodiscard]] static int CellKey(const TokenScript& token);
  [[nodiscard]] static std::vector<PlayersOnSamePos> Group(const Seats& seats);
  [[nodiscard]] static int GetListIndex(const std::vector<PlayersOnSamePos>& playersOnSamePos, int globalPos);
  // Every token standing on the track cell, seats in index order and tokens in id order.
  [[nodiscard]] static std::vector<TokenScript*> GetTokensAtPos(const Seats& seats, int globalPos);
  // The layouts are built once under the holder (hidden) and read for every group.
  static void AdjustTokens(World& world, Node& holder, const std::vector<PlayersOnSamePos>& playersOnSamePos);
  static void SyncTokenPos(const Seats& seats, const TokenPos& tokenPos);

 private:
  [[nodiscard]] static Node* Layout(World& world, Node& holder, bool horizontal, std::size_t groupSize);
};

}  // namespace ludo
