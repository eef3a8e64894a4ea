#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "contracts/BoardColors.h"
#include "contracts/MatchDetails.h"
#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"

namespace ludo {

class InputField;
class Node;

// The setup of a match of several people on this device: the player count, the colours (a pair
// for two players, three consecutive colours for three, seat order for four) and the names, which
// go to the game state's name list when the match starts.
//
// Named children: "TopBar/back", "PlayerCount/player2|player3|player4" (each with "check"),
// "TwoPlayerObject/FirstColor|SecondColor" (each a button with "tick" and the name fields
// "Player1", "Player2"), "ThreePlayerObject/Row1..Row3" (each with the name field "Name" and the
// colour options "Color0".."Color3", each with "check"), "FourPlayerObject/Row1..Row4" (each with
// "Name"), "Footer/Play". Template properties: "selectTwoColorSprite", "unselectTwoColorSprite".
class LocalPlayerSelectionScript : public Behaviour {
 public:
  // The three colours when player `player` (0..2) takes `color`: the three stay consecutive.
  [[nodiscard]] static std::array<BoardColors, 3> ConsecutiveColors(int player, BoardColors color);

  void Configure(const TemplateProps& props) override;
  void Awake() override;
  void Start() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // 0, 1, 2 for 2, 3 and 4 players.
  void OnSelectPlayer(int playerCount);
  void player1ChooseColor(BoardColors color);
  void player2ChooseColor(BoardColors color);
  void player3ChooseColor(BoardColors color);
  // "first", "second", "play", "back".
  void OnClickOnButton(const std::string& eventName);

  std::array<Node*, 3> playerCheckMark{};
  MatchDetails matchDetails;
  std::string selectTwoColorSprite = "UI/Button/Green";
  std::string unselectTwoColorSprite = "UI/Button/Grey";
  Node* TwoPlayerObject = nullptr;
  Node* ThreePlayerObject = nullptr;
  Node* FourPlayerObject = nullptr;
  bool isSelectTwoPlayerFirst = true;
  InputField* two_player1Input = nullptr;
  InputField* two_player2Input = nullptr;
  std::array<InputField*, 3> three_playerInput{};
  std::array<InputField*, 4> four_playerInput{};
  // The colour options of players 1 to 3 of the three-player panel.
  std::array<std::vector<Node*>, 3> setCheck{};
  BoardColors player1Color = BoardColors::BLUE;
  BoardColors player2Color = BoardColors::YELLOW;
  BoardColors player3Color = BoardColors::GREEN;

 private:
  [[nodiscard]] static const ButtonTable<LocalPlayerSelectionScript>& Buttons();
  void OnClickOnFirst() { SelectTwoPlayerOption(true); }
  void OnClickOnSecond() { SelectTwoPlayerOption(false); }
  void OnClickOnPlay();
  void OnClickOnBack();
  void SelectTwoPlayerOption(bool first);
  void SetThreeColors(const std::array<BoardColors, 3>& colors);
  void Wire(Node* node, std::function<void()> action);
};

}  // namespace ludo
