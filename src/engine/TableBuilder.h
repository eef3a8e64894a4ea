#pragma once

#include <array>
#include <memory>

#include "contracts/MatchDetails.h"

namespace ludo {

class InGameManager;
class LudoBoard;
class Node;
class PlayerScript;
class Text;

// Building the table of a match: finding the seats, panels and score texts of the scene, the
// players of a device match, the board's colour and background, and seating the players in
// their colours around the board (removing the seats a smaller table does not use). The arrays it
// fills are the match controller's.
class TableBuilder {
 public:
  TableBuilder(InGameManager& owner, std::array<PlayerScript*, 4>& seats, std::array<Node*, 4>& panels,
               std::array<Text*, 4>& scores, std::unique_ptr<LudoBoard>& ludoBoard)
      : manager(owner), playersScript(seats), playerBoardUI(panels), playerBoardscore_text(scores), board(ludoBoard) {}

  // The seats "Board/Seats/Player<i>", panels "PlayerBoards/PlayerBoard<i>", score texts
  // "ScoreTexts/Score<i>" and the board's way points under the scene root.
  void FindTable(Node& root);
  // Players of a practice or same-phone match: the user first, then computer or local seats.
  void BuildDevicePlayers(MatchDetails& match, bool namesFromSetup) const;
  void AdjustBackground() const;
  // Moves each panel and score text onto its reference position, then drops the references.
  void AdjustUIPos() const;
  void InitializeBoard(MatchDetails& match, GameMode mode);

 private:
  [[nodiscard]] int IndexOfLocalUser(const MatchDetails& match) const;

  InGameManager& manager;
  std::array<PlayerScript*, 4>& playersScript;
  std::array<Node*, 4>& playerBoardUI;
  std::array<Text*, 4>& playerBoardscore_text;
  std::unique_ptr<LudoBoard>& board;
};

}  // namespace ludo
