#pragma once

#include <string>

#include "runtime/Behaviour.h"

namespace ludo {

class GameState;
class Node;
class Text;

// The result screen in its panel layout: tells the user whether they won, shows the finishing
// order (device modes), the round's outcome (tournaments) or the money won or lost (online),
// counts the result in the statistics and stops the match. Named children: "Heading", "Result",
// "OfflinePanel/Rows/Row<i>/{Name,Photo}", "TournamentPanel/{Message,Wins/Text,Lose/Text}",
// "OnlinePanel/{Profile/{Crwon,Coins,Mask/Photo,Name},Wins/Text,Lose/Text}", buttons "Back",
// "Home", the dice check line "DiceCheck"; the outcome's decoration as MatchResult::Decorate describes.
class WinningScreenManager : public Behaviour {
 public:
  static constexpr int ROWS = 4;

  void Awake() override;
  void Start() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void OnClickOnButton(const std::string& eventName);

 private:
  void ShowOfflinePanel(const GameState& game, bool won);
  void ShowTournamentPanel(bool won, int wins, int losses);
  void ShowOnlinePanel(const GameState& game, bool won, int wins, int losses);
  void SetText(std::string_view path, const std::string& value);

  Node* onlineModeScreen = nullptr;
  Node* offlineModeScreen = nullptr;
  Node* tournamentModeScreen = nullptr;
};

}  // namespace ludo
