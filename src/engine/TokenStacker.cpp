/*
 * Turns the tokens' positions into groups per cell and spreads each group over the slots of a
 * layout. Group collects tokens by CellKey, and AdjustTokens takes such groups and gives their
 * resting tokens the place, scale and draw order of a slot. GetTokensAtPos separately finds who
 * stands on a shared track cell, and SyncTokenPos corrects tokens from server records. Nothing is
 * remembered between calls except the layout nodes left under the holder.
 */
#include "engine/TokenStacker.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "engine/BoardGeometry.h"
#include "engine/PlayerScript.h"
#include "engine/TokenScript.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

int TokenStacker::CellKey(const TokenScript& token) {
  const int pos = token.GetCurrentPos();
  if (pos <= 0) return -1;
  // Home cells are numbered per seat: with a global value of 13, position 53 becomes 100 + 13 + 53
  // = 166. Track cells use the shared number, so tokens of different seats can meet in one group.
  if (pos > board::LAST_TRACK_POS) return 100 + token.GetParentScript()->GetGlobalValue() + pos;
  return token.GetGlobalPos();
}

std::vector<PlayersOnSamePos> TokenStacker::Group(const Seats& seats) {
  std::vector<PlayersOnSamePos> groups;
  for (PlayerScript* seat : seats) {
    if (!seat) continue;
    for (TokenScript* token : seat->GetAllTokens()) {
      if (!token) continue;
      const int key = CellKey(*token);
      if (key < 0) continue;
      const int index = GetListIndex(groups, key);
      if (index >= 0) {
        groups[static_cast<std::size_t>(index)].tokens.push_back(token);
        continue;
      }
      const bool onTrack = token->GetCurrentPos() <= board::LAST_TRACK_POS;
      // The first token found fixes the group's direction and leads its list, and AdjustTokens
      // reads the cell from that token's path.
      groups.push_back({key, {token}, board::IsOnHorizontalLane(onTrack, key, seat->GetGlobalValue())});
    }
  }
  return groups;
}

int TokenStacker::GetListIndex(const std::vector<PlayersOnSamePos>& playersOnSamePos, int globalPos) {
  for (std::size_t i = 0; i < playersOnSamePos.size(); ++i)
    if (playersOnSamePos[i].tokenGlobalPos == globalPos) return static_cast<int>(i);
  return -1;
}

std::vector<TokenScript*> TokenStacker::GetTokensAtPos(const Seats& seats, int globalPos) {
  std::vector<TokenScript*> found;
  if (globalPos < 0) return found;
  for (PlayerScript* seat : seats) {
    if (!seat) continue;
    for (TokenScript* token : seat->GetAllTokens())
      if (token && token->GetGlobalPos() == globalPos) found.push_back(token);
  }
  spdlog::debug("tokens at global position {}: {}", globalPos, found.size());
  return found;
}

// Child n - 1 serves a group of n, so three tokens pick child 2. The size must be at least 1,
// which AdjustTokens ensures by skipping empty groups.
Node* TokenStacker::Layout(World& world, Node& holder, bool horizontal, std::size_t groupSize) {
  const char* name = horizontal ? "HorizontalLayout" : "VerticalLayout";
  Node* layouts = holder.Find(name);
  if (!layouts) layouts = world.Instantiate(name, holder);
  if (!layouts || layouts->ChildCount() == 0) return nullptr;
  // Groups beyond the largest layout reuse it; no cell of a four-seat board can hold more.
  return layouts->Child(std::min(groupSize, layouts->ChildCount()) - 1);
}

void TokenStacker::AdjustTokens(World& world, Node& holder, const std::vector<PlayersOnSamePos>& playersOnSamePos) {
  for (const PlayersOnSamePos& group : playersOnSamePos) {
    if (group.tokens.empty()) continue;
    const TokenScript& first = *group.tokens.front();
    const std::vector<WayPoint>& path = first.GetParentScript()->GetWayPoint();
    const int pos = first.GetCurrentPos();
    if (pos < 1 || pos > static_cast<int>(path.size())) continue;
    const WayPoint& cell = path[static_cast<std::size_t>(pos - 1)];
    Node* layout = Layout(world, holder, group.isOnHorizontalLane, group.tokens.size());
    if (!layout) continue;
    for (std::size_t i = 0; i < group.tokens.size(); ++i) {
      TokenScript* token = group.tokens[i];
      // A moving token still counts towards the group size and keeps its slot number, but it is
      // not placed, so its walk is not disturbed.
      if (token->IsTokenMoving()) continue;
      const Node* slot = layout->Child(i % layout->ChildCount());
      if (!slot) continue;
      token->SetPos(cell.pos + slot->localPosition);
      token->SetScale(slot->localScale.x);
      token->SetLayer(cell.layer + slot->drawOrder);
    }
  }
}

void TokenStacker::SyncTokenPos(const Seats& seats, const TokenPos& tokenPos) {
  for (const PlayerTokenData& record : tokenPos.playerTokenPosData) {
    PlayerScript* seat = nullptr;
    for (PlayerScript* candidate : seats)
      if (candidate && candidate->playerDetails.userId == record.userId) seat = candidate;
    if (!seat) continue;
    // Players who left are handled as gone again, whatever positions the record holds for them.
    if (seat->IsLeft()) {
      seat->OnPlayerLeft();
      continue;
    }
    for (const TokenPosData& entry : record.tokenPos) {
      // The id serves as an index below, so anything outside 0 to 3 is dropped.
      if (entry.tokenId < 0 || entry.tokenId > 3) continue;
      if (TokenScript* token = seat->GetAllTokens()[static_cast<std::size_t>(entry.tokenId)]) token->ValidatePos(entry.tokenPos);
    }
  }
}

}  // namespace ludo
