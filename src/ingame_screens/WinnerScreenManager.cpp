/*
 * Presents the outcome of a finished match, either as a ranked list of players or, in a
 * tournament, as a single line of text. Start counts the result, fills the one view that applies,
 * decorates the screen and only then stores the result and stops the game. The list is built in
 * two passes, winners in finishing order and then everyone else, with one running rank across
 * both. Names and pictures come from the match controller's seats, so a player without a seat gets
 * no row.
 */
#include "ingame_screens/WinnerScreenManager.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/MatchController.h"
#include "ingame_screens/MatchResult.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/ScrollList.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace ludo {
namespace {

void SetText(Node& root, std::string_view path, const std::string& value) {
  Node* target = root.Find(path);
  if (Text* text = target ? target->Get<Text>() : nullptr) text->text = value;
}

void SetSprite(Node& root, std::string_view path, const std::string& sprite) {
  Node* target = root.Find(path);
  if (Image* image = target ? target->Get<Image>() : nullptr) image->SetSprite(sprite);
}

void SetActive(Node& root, std::string_view path, bool active) {
  if (Node* target = root.Find(path)) target->SetActive(active);
}

}  // namespace

void WinnerScreenManager::Awake() {
  Node& root = GetNode();
  if (Node* found = root.Find("List")) list = found->Get<ScrollList>();
  if (Node* found = root.Find("MessageToShow")) MessageToShow = found->Get<Text>();
  for (const char* name : {"Back", "Home"}) {
    Node* control = root.Find(name);
    if (Button* button = control ? control->Get<Button>() : nullptr) {
      // Comparing with a std::string compares the text, not the pointers. The handler keeps its
      // own copy of the event name, as this local is gone when the button is tapped.
      const std::string eventName = name == std::string("Back") ? "back" : "home";
      Listen(button->onClick, [this, eventName] { OnClickOnButton(eventName); });
    }
  }
}

void WinnerScreenManager::Start() {
  GameState* game = Services().Lookup<GameState>();
  if (!game) {
    spdlog::error("result screen opened without the game state");
    return;
  }
  // Counted before anything is shown, because the view and the decoration both depend on it.
  // StoreAndStopGame comes last, after everything on the screen has read the game state.
  const MatchResult result = MatchResult::Count(*game);
  const bool tournament = game->matchDetails.gameMode == GameMode::TOURNAMENT;
  // The list and the message exclude each other, so one is hidden whenever the other is shown.
  if (list) list->GetNode().SetActive(!tournament);
  if (MessageToShow) MessageToShow->GetNode().SetActive(tournament);
  if (tournament) {
    ShowMessage(result.won);
  } else {
    FillList(*game);
  }
  MatchResult::Decorate(GetNode(), result.won);
  MatchResult::ShowDiceCheck(GetNode(), Services());
  MatchResult::StoreAndStopGame(*game, Services());
}

void WinnerScreenManager::ShowMessage(bool won) {
  if (!MessageToShow) return;
  MessageToShow->text = won ? "You won this round. Go ahead in same contest and check status."
                            : "You lost this round. Better luck in next tournament.";
}

void WinnerScreenManager::FillList(const GameState& game) {
  const MatchDetails& match = game.matchDetails;
  const MatchController* controller = Services().Lookup<MatchController>();
  // The seat's own record of the player, which carries the picture downloaded for the match.
  const auto SeatOf = [controller](const std::string& userId) {
    return controller ? controller->SeatPlayer(userId) : nullptr;
  };
  // A match without a winners list is treated as having no winners, and every seated player then
  // goes through the second pass.
  const std::vector<std::string> winners = match.winnersList.value_or(std::vector<std::string>{});
  // Counts the rows made, not the places in the winners list. With winners A and B and a third
  // player C, the ranks are 0, 1 and 2. If A has no seat, B takes rank 0, yet the prize stays tied
  // to index 0 and is not passed on to B.
  int rank = 0;
  for (std::size_t i = 0; i < winners.size(); ++i) {
    const PlayerDetails* seat = SeatOf(winners[i]);
    Node* row = seat ? AddRow() : nullptr;
    if (!row) continue;
    FillRow(*row, *seat, rank++, game);
    // Only the winner's row carries the prize; later finishers show neither coins nor plate.
    const bool first = i == 0;
    SetActive(*row, "Bg", first);
    SetActive(*row, "CoinIcon", first);
    SetActive(*row, "Coins", first);
    if (first) {
      SetSprite(*row, "Bg", winner_profilebg_orange);
      SetText(*row, "Coins", match.winnigAmount);
    }
  }
  for (const PlayerDetails& player : match.playerDetails) {
    // Winners already had their turn above, so skipping them here keeps a player from getting two
    // rows.
    if (std::find(winners.begin(), winners.end(), player.userId) != winners.end()) continue;
    const PlayerDetails* seat = SeatOf(player.userId);
    Node* row = seat ? AddRow() : nullptr;
    if (!row) continue;
    FillRow(*row, *seat, rank++, game);
    // Hidden after FillRow, which may have set a rank picture inside this node for a low enough
    // rank.
    SetActive(*row, "Crwon", false);
    SetActive(*row, "CoinIcon", false);
    SetSprite(*row, "Bg", winner_profilebg_yellow);
    SetText(*row, "Coins", LOSER_TEXT);
  }
  // Done once after both passes, when all rows are in place, rather than for each row.
  if (list) list->Relayout();
}

// Returns null when there is no list or the template can't be instantiated; both callers then skip
// the player without using up a rank.
Node* WinnerScreenManager::AddRow() {
  if (!list) return nullptr;
  Node* row = GetWorld().Instantiate(ROW_TEMPLATE, list->Content());
  if (!row) spdlog::error("result row template '{}' is missing", ROW_TEMPLATE);
  return row;
}

void WinnerScreenManager::FillRow(Node& row, const PlayerDetails& seat, int rank, const GameState& game) {
  SetText(row, "Name", seat.userName);
  // A computer player of the server is marked as one under its name.
  SetActive(row, "Computer", seat.isBot);
  if (seat.isBot) SetText(row, "Computer", PlayerDetails::COMPUTER_LABEL);
  // Ranks past the last sprite keep the picture that the template brings.
  if (rank >= 0 && rank < static_cast<int>(rankSprites.size()))
    SetSprite(row, "Crwon/Image", rankSprites[static_cast<std::size_t>(rank)]);
  // Each row shows its own player: the user's picture is held by the game state, the others' by
  // their seats once downloaded.
  const bool isUser = seat.userId == game.playerPersonalDetails.userId;
  // May be null when nothing has been downloaded, in which case the row keeps the template's own
  // photo.
  const PicturePtr picture = isUser ? game.userProfileSprite : seat.profileImage;
  Node* photo = row.Find("Profile/Mask/Photo");
  if (Image* image = photo ? photo->Get<Image>() : nullptr; image && picture) image->SetPicture(picture);
}

void WinnerScreenManager::OnClickOnButton(const std::string& eventName) {
  MatchResult::OnClickOnButton(Services(), eventName, "WinnerScreenManager");
}

}  // namespace ludo
