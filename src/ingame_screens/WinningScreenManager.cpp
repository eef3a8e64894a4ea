/*
 * Fills the result screen once, when it starts. Awake stores the three mode panels and wires the
 * buttons, and Start needs those pointers to hide the panels and then open the one that fits the
 * match's mode. The outcome is counted a single time, and the same verdict drives the panel, the
 * texts and the decoration. Storing the result and stopping the game come last. Children missing
 * from the template are skipped, so a reduced layout still works.
 */
#include "ingame_screens/WinningScreenManager.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/MatchController.h"
#include "ingame_screens/MatchResult.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/ServiceRegistry.h"
#include "runtime/Text.h"

namespace ludo {

void WinningScreenManager::Awake() {
  Node& root = GetNode();
  onlineModeScreen = root.Find("OnlinePanel");
  offlineModeScreen = root.Find("OfflinePanel");
  tournamentModeScreen = root.Find("TournamentPanel");
  for (const char* name : {"Back", "Home"}) {
    Node* control = root.Find(name);
    if (Button* button = control ? control->Get<Button>() : nullptr) {
      // The literal is wrapped in a std::string because comparing two char pointers would compare
      // addresses, not letters. The event name is then captured by value, since the tap comes long
      // after this loop has ended.
      const std::string eventName = name == std::string("Back") ? "back" : "home";
      Listen(button->onClick, [this, eventName] { OnClickOnButton(eventName); });
    }
  }
}

void WinningScreenManager::Start() {
  GameState* game = Services().Lookup<GameState>();
  // Without the game state there is no outcome to count, so the panels stay as the template left
  // them and nothing is stored.
  if (!game) {
    spdlog::error("result screen opened without the game state");
    return;
  }
  const MatchDetails& match = game->matchDetails;
  const MatchResult result = MatchResult::Count(*game);
  // Whatever the template left visible is hidden first, so that just the panel chosen below is
  // seen.
  for (Node* panel : {onlineModeScreen, offlineModeScreen, tournamentModeScreen})
    if (panel) panel->SetActive(false);
  if (IsDeviceMode(match.gameMode)) {
    ShowOfflinePanel(*game, result.won);
  } else if (match.gameMode == GameMode::TOURNAMENT) {
    ShowTournamentPanel(result.won, result.wins, result.losses);
  } else {
    ShowOnlinePanel(*game, result.won, result.wins, result.losses);
  }
  MatchResult::Decorate(GetNode(), result.won);
  MatchResult::ShowDiceCheck(GetNode(), Services());
  // Kept last because the panels and the decoration above work from the match as it was played.
  MatchResult::StoreAndStopGame(*game, Services());
}

// Does nothing when the path or its text component is missing, which lets the panels write their
// fields without checks of their own.
void WinningScreenManager::SetText(std::string_view path, const std::string& value) {
  Node* target = GetNode().Find(path);
  if (Text* text = target ? target->Get<Text>() : nullptr) text->text = value;
}

void WinningScreenManager::ShowOfflinePanel(const GameState& game, bool won) {
  if (offlineModeScreen) offlineModeScreen->SetActive(true);
  SetText("Heading", won ? "Congratulations" : "Better Luck");
  SetText("Result", won ? "You win" : "You Lose");
  const MatchDetails& match = game.matchDetails;
  const MatchController* controller = Services().Lookup<MatchController>();
  // Row i shows the i-th entry of the winners list. With two finishers, rows 0 and 1 are filled
  // and rows 2 and 3 are hidden; without a list or a match controller all four are hidden.
  for (int i = 0; i < ROWS; ++i) {
    Node* row = GetNode().Find("OfflinePanel/Rows/Row" + std::to_string(i));
    if (!row) continue;
    const PlayerDetails* seat = nullptr;
    if (match.winnersList && i < static_cast<int>(match.winnersList->size()) && controller)
      seat = controller->SeatPlayer((*match.winnersList)[static_cast<std::size_t>(i)]);
    row->SetActive(seat != nullptr);
    if (Node* name = row->Find("Name"); seat && name && name->Get<Text>()) name->Get<Text>()->text = seat->userName;
    Node* photo = row->Find("Photo");
    if (Image* image = photo ? photo->Get<Image>() : nullptr; seat && image && seat->profileImage)
      image->SetPicture(seat->profileImage);
  }
}

void WinningScreenManager::ShowTournamentPanel(bool won, int wins, int losses) {
  if (tournamentModeScreen) tournamentModeScreen->SetActive(true);
  SetText("Heading", won ? "Congratulations!" : "Better Luck!");
  SetText("Result", won ? "You win" : "You Lose");
  SetText("TournamentPanel/Message", won ? "You won this round. Go ahed in same contest and check status."
                                         : "You lost this round. Better luck in next tournament.");
  SetText("TournamentPanel/Wins/Text", std::to_string(wins));
  SetText("TournamentPanel/Lose/Text", std::to_string(losses));
}

void WinningScreenManager::ShowOnlinePanel(const GameState& game, bool won, int wins, int losses) {
  if (onlineModeScreen) onlineModeScreen->SetActive(true);
  SetText("Heading", won ? "Congratulations" : "Better Luck");
  SetText("Result", won ? "You win" : "You Lose");
  if (Node* crown = GetNode().Find("OnlinePanel/Profile/Crwon")) crown->SetActive(won);
  // The amounts are joined as text, not calculated: a winning amount of "50" is shown as "+50",
  // and an entry amount of "10" as "-10" after a loss.
  SetText("OnlinePanel/Profile/Coins", won ? "+" + game.matchDetails.winnigAmount : "-" + game.matchDetails.entryAmount);
  SetText("OnlinePanel/Wins/Text", std::to_string(wins));
  SetText("OnlinePanel/Lose/Text", std::to_string(losses));
  SetText("OnlinePanel/Profile/Name", game.playerPersonalDetails.userName);
  // Without a profile picture in the game state, the template's own image stays.
  Node* photo = GetNode().Find("OnlinePanel/Profile/Mask/Photo");
  if (Image* image = photo ? photo->Get<Image>() : nullptr; image && game.userProfileSprite)
    image->SetPicture(game.userProfileSprite);
}

void WinningScreenManager::OnClickOnButton(const std::string& eventName) {
  MatchResult::OnClickOnButton(Services(), eventName, "WinningScreenManager");
}

}  // namespace ludo
