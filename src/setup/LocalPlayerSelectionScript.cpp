/*
 * Collects the player count, colours and names of a local match and hands them to the game state
 * when play is tapped. Awake looks up the nodes and wires the buttons, then Start copies the
 * current match details and selects two players, which fills the first panel. Choices change only
 * this local copy of the details; OnClickOnPlay writes it back together with the names and then
 * loads the in-game scene. Node lookups may fail, so the helpers accept null and a missing part is
 * skipped.
 */
#include "setup/LocalPlayerSelectionScript.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/MenuShell.h"
#include "screenkit/ButtonTap.h"
#include "screenkit/ButtonWiring.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/ServiceRegistry.h"
#include "runtime/TemplateProps.h"

namespace ludo {

namespace {

InputField* FieldAt(Node* root, std::string_view path) {
  Node* node = root ? root->Find(path) : nullptr;
  return node ? node->Get<InputField>() : nullptr;
}

void SetActive(Node* node, bool active) {
  if (node) node->SetActive(active);
}

void SetName(InputField* field, int player) {
  if (field) field->SetText("Player " + std::to_string(player));
}

std::string NameIn(const InputField* field) { return field ? field->GetText() : ""; }

BoardColors Shifted(BoardColors color, int by) {
  // The remainder of a negative number is negative or zero in C++, so 4 is added before the second
  // remainder. Colour 0 shifted by -1 gives -1, then 3, then 3; colour 3 shifted by 1 gives 0.
  return static_cast<BoardColors>(((static_cast<int>(color) + by) % 4 + 4) % 4);
}

}  // namespace

std::array<BoardColors, 3> LocalPlayerSelectionScript::ConsecutiveColors(int player, BoardColors color) {
  // Each seat is shifted by its distance from the choosing player, who therefore gets exactly the
  // chosen colour. Player 1 taking colour 0 gives shifts of -1, 0 and 1, so the seats hold 3, 0
  // and 1.
  return {Shifted(color, -player), Shifted(color, 1 - player), Shifted(color, 2 - player)};
}

void LocalPlayerSelectionScript::Configure(const TemplateProps& props) {
  selectTwoColorSprite = props.GetString("selectTwoColorSprite", selectTwoColorSprite);
  unselectTwoColorSprite = props.GetString("unselectTwoColorSprite", unselectTwoColorSprite);
}

// Subscribes the action behind the shared tap lock, so a tap that TakeButtonTap turns down does
// nothing. A missing node or button is only logged, and the rest of the screen still gets wired.
void LocalPlayerSelectionScript::Wire(Node* target, std::function<void()> action) {
  if (Button* button = target ? target->Get<Button>() : nullptr) {
    Listen(button->onClick, [this, action = std::move(action)] {
      if (TakeButtonTap(Services())) action();
    });
  } else {
    spdlog::warn("local player selection: a button is missing under '{}'", GetNode().Path());
  }
}

void LocalPlayerSelectionScript::Awake() {
  Node& root = GetNode();
  const std::array<const char*, 3> counts{"player2", "player3", "player4"};
  for (int k = 0; k < 3; ++k) {
    Node* button = root.Find(std::string("PlayerCount/") + counts[static_cast<std::size_t>(k)]);
    playerCheckMark[static_cast<std::size_t>(k)] = button ? button->Find("check") : nullptr;
    // The index is captured by value, as the loop variable is gone by the time the button is
    // tapped.
    Wire(button, [this, k] { OnSelectPlayer(k); });
  }
  TwoPlayerObject = root.Find("TwoPlayerObject");
  ThreePlayerObject = root.Find("ThreePlayerObject");
  FourPlayerObject = root.Find("FourPlayerObject");
  Wire(root.Find("TwoPlayerObject/FirstColor"), [this] { SelectTwoPlayerOption(true); });
  Wire(root.Find("TwoPlayerObject/SecondColor"), [this] { SelectTwoPlayerOption(false); });
  for (int p = 0; p < 3; ++p) {
    const std::string row = "Row" + std::to_string(p + 1);
    three_playerInput[static_cast<std::size_t>(p)] = FieldAt(ThreePlayerObject, row + "/Name");
    for (int c = 0; c < 4; ++c) {
      Node* option = ThreePlayerObject ? ThreePlayerObject->Find(row + "/Color" + std::to_string(c)) : nullptr;
      // A row may offer fewer than four colours; setCheck then holds only the options found, so a
      // position in it need not equal the colour number.
      if (!option) continue;
      setCheck[static_cast<std::size_t>(p)].push_back(option);
      const auto color = static_cast<BoardColors>(c);
      Wire(option, [this, p, color] {
        if (p == 0) player1ChooseColor(color);
        if (p == 1) player2ChooseColor(color);
        if (p == 2) player3ChooseColor(color);
      });
    }
  }
  for (int p = 0; p < 4; ++p)
    four_playerInput[static_cast<std::size_t>(p)] = FieldAt(FourPlayerObject, "Row" + std::to_string(p + 1) + "/Name");
  Wire(root.Find("Footer/Play"), [this] { OnClickOnButton("play"); });
  Wire(root.Find("TopBar/back"), [this] { OnClickOnButton("back"); });
}

void LocalPlayerSelectionScript::Start() {
  // This is a copy, so leaving the screen without playing does not change the count or colour in
  // the game state.
  if (GameState* game = Services().Lookup<GameState>()) matchDetails = game->GetMatchDetails();
  OnSelectPlayer(0);
}

// Switches the panel and resets its content: names return to "Player 1" and so on, and colours to
// their defaults. Choosing the same count again therefore discards what was typed or picked.
void LocalPlayerSelectionScript::OnSelectPlayer(int playerCount) {
  if (playerCount < 0 || playerCount > 2) {
    spdlog::warn("local player selection: player choice {} unknown", playerCount);
    return;
  }
  for (int k = 0; k < 3; ++k) SetActive(playerCheckMark[static_cast<std::size_t>(k)], k == playerCount);
  // Choice 0 means 2 players and choice 2 means 4.
  matchDetails.numberOfPlayers = playerCount + 2;
  SetActive(TwoPlayerObject, playerCount == 0);
  SetActive(ThreePlayerObject, playerCount == 1);
  SetActive(FourPlayerObject, playerCount == 2);
  if (playerCount == 0) {
    SelectTwoPlayerOption(true);
  } else if (playerCount == 1) {
    SetThreeColors({BoardColors::BLUE, BoardColors::YELLOW, BoardColors::GREEN});
    for (int p = 0; p < 3; ++p) SetName(three_playerInput[static_cast<std::size_t>(p)], p + 1);
  } else {
    for (int p = 0; p < 4; ++p) SetName(four_playerInput[static_cast<std::size_t>(p)], p + 1);
  }
}

// Marks one of the two colour pairs and points the name fields at the inputs of that pair. Each
// pair has inputs of its own, so OnClickOnPlay must read the fields set here and not those of the
// other pair.
void LocalPlayerSelectionScript::SelectTwoPlayerOption(bool first) {
  isSelectTwoPlayerFirst = first;
  Node* chosen = TwoPlayerObject ? TwoPlayerObject->Find(first ? "FirstColor" : "SecondColor") : nullptr;
  Node* other = TwoPlayerObject ? TwoPlayerObject->Find(first ? "SecondColor" : "FirstColor") : nullptr;
  // Either node may be null, when the panel or the option is absent, and is then skipped.
  for (Node* option : {chosen, other}) {
    Node* tick = option ? option->Find("tick") : nullptr;
    if (Image* image = tick ? tick->Get<Image>() : nullptr)
      image->SetSprite(option == chosen ? selectTwoColorSprite : unselectTwoColorSprite);
  }
  two_player1Input = FieldAt(chosen, "Player1");
  two_player2Input = FieldAt(chosen, "Player2");
  SetName(two_player1Input, 1);
  SetName(two_player2Input, 2);
  if (GameState* game = Services().Lookup<GameState>()) game->playersName.clear();
  // Two-player matches get their colour here, as OnClickOnPlay sets it only for three and four
  // players.
  matchDetails.userChoosenColor = first ? BoardColors::BLUE : BoardColors::RED;
}

// Sets the three colours together, so a pick by one player moves the other two along and no two
// seats share a colour after a pick.
void LocalPlayerSelectionScript::SetThreeColors(const std::array<BoardColors, 3>& colors) {
  player1Color = colors[0];
  player2Color = colors[1];
  player3Color = colors[2];
  for (std::size_t p = 0; p < 3; ++p) {
    const char digit = static_cast<char>('0' + static_cast<int>(colors[p]));
    // An option is recognised by the digit in its node name: colour 2 becomes '2', which matches
    // "Color2" and clears the check of the row's other options. The names must not contain further
    // digits.
    for (Node* option : setCheck[p]) SetActive(option->Find("check"), option->Name().find(digit) != std::string::npos);
  }
}

void LocalPlayerSelectionScript::player1ChooseColor(BoardColors color) { SetThreeColors(ConsecutiveColors(0, color)); }
void LocalPlayerSelectionScript::player2ChooseColor(BoardColors color) { SetThreeColors(ConsecutiveColors(1, color)); }
void LocalPlayerSelectionScript::player3ChooseColor(BoardColors color) { SetThreeColors(ConsecutiveColors(2, color)); }

const ButtonTable<LocalPlayerSelectionScript>& LocalPlayerSelectionScript::Buttons() {
  static const ButtonTable<LocalPlayerSelectionScript> table{
      "LocalPlayerSelectionScript",
      {{"first", &LocalPlayerSelectionScript::OnClickOnFirst},
       {"second", &LocalPlayerSelectionScript::OnClickOnSecond},
       {"play", &LocalPlayerSelectionScript::OnClickOnPlay},
       {"back", &LocalPlayerSelectionScript::OnClickOnBack}}};
  return table;
}

// The taps of this screen take the lock where they are wired, so events arrive here past it.
void LocalPlayerSelectionScript::OnClickOnButton(const std::string& eventName) { Buttons().Dispatch(*this, eventName); }

void LocalPlayerSelectionScript::OnClickOnBack() {
  if (MenuShell* menu = Services().Lookup<MenuShell>()) menu->ShowScreen(MainMenuScreens::LudoMenu);
}

void LocalPlayerSelectionScript::OnClickOnPlay() {
  MenuShell* menu = Services().Lookup<MenuShell>();
  GameState* game = Services().Lookup<GameState>();
  // Both are needed before anything is changed, so a failed start leaves the name list as it was.
  if (!game || !menu) {
    spdlog::error("local player selection: no game state or menu to start the match");
    return;
  }
  // The list would otherwise keep names from an earlier match, and the loops below would append to
  // them.
  game->playersName.clear();
  if (matchDetails.numberOfPlayers == 2) {
    game->playersName = {NameIn(two_player1Input), NameIn(two_player2Input)};
  } else if (matchDetails.numberOfPlayers == 3) {
    for (const InputField* field : three_playerInput) game->playersName.push_back(NameIn(field));
    // The first seat's colour counts as the user's, whichever of the three players made the last
    // pick.
    matchDetails.userChoosenColor = player1Color;
  } else {
    for (const InputField* field : four_playerInput) game->playersName.push_back(NameIn(field));
    matchDetails.userChoosenColor = BoardColors::BLUE;
  }
  // The details must be stored before the scene loads, since the scene change is the last step
  // here.
  game->SetMatchDetails(matchDetails);
  menu->LoadInGameScene();
}

}  // namespace ludo
