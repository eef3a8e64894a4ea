#pragma once

#include <array>
#include <string>

#include "runtime/Behaviour.h"

namespace ludo {

class GameState;
class MatchController;
class Node;
class ScrollList;
struct PlayerDetails;
class Text;

// The result screen in its ranking-list layout: one row per finisher, then one per player who did
// not finish, in a scrolling list (tournaments show the round's outcome as a message instead);
// counts the result in the statistics and stops the match like the panel layout. Named children:
// "List" (a scroll list), "MessageToShow", "DiceCheck", buttons "Back" and "Home"; rows are made from the
// "WinnerRow" template with "Bg", "Crwon/Image", "Profile/Mask/Photo", "Name", "Computer" (shown for
// a computer player), "CoinIcon", "Coins";
// the outcome's decoration as MatchResult::Decorate describes.
class WinnerScreenManager : public Behaviour {
 public:
  static constexpr const char* ROW_TEMPLATE = "WinnerRow";
  static constexpr std::array<const char*, 4> rankSprites = {"rank/1", "rank/2", "rank/3", "rank/4"};
  static constexpr const char* winner_profilebg_orange = "winner_profilebg_orange";
  static constexpr const char* winner_profilebg_yellow = "winner_profilebg_yellow";
  static constexpr const char* LOSER_TEXT = "Loser";

  void Awake() override;
  void Start() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void OnClickOnButton(const std::string& eventName);

 private:
  void FillList(const GameState& game);
  // The list spawner: adds one row object to the list per call.
  Node* AddRow();
  void FillRow(Node& row, const PlayerDetails& seat, int rank, const GameState& game);
  void ShowMessage(bool won);

  ScrollList* list = nullptr;
  Text* MessageToShow = nullptr;
};

}  // namespace ludo
