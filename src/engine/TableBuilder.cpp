/*
 * Finds the table's nodes and fits them to one match. FindTable must run first, since the other
 * steps use the seats, panels, score texts and board it stores. InitializeBoard then removes the
 * surplus seats and hands the rest their player, colour and path, starting with the local user at
 * seat 0. Removed seats become null in the stored arrays, which is how later steps know to pass
 * over them.
 */
#include "engine/TableBuilder.h"

#include <algorithm>

#include "contracts/MatchState.h"
#include "contracts/MatchUi.h"
#include "engine/BoardGeometry.h"
#include "engine/InGameManager.h"
#include "engine/LudoBoard.h"
#include "engine/PlayerScript.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace ludo {
namespace {

// Indexed by the numeric BoardColors value, so the order must stay that of the enum.
constexpr const char* COLOR_NAMES[] = {"BLUE", "YELLOW", "GREEN", "RED"};
constexpr double BOARD_COVER_DELAY = 1.0;

}  // namespace

void TableBuilder::FindTable(Node& root) {
  for (int s = 0; s < 4; ++s) {
    const std::string index = std::to_string(s);
    Node* seat = root.Find("Board/Seats/Player" + index);
    // A missing node is stored as null, and the code that uses these arrays tests for it.
    playersScript[static_cast<std::size_t>(s)] = seat ? seat->Get<PlayerScript>() : nullptr;
    playerBoardUI[static_cast<std::size_t>(s)] = root.Find("PlayerBoards/PlayerBoard" + index);
    Node* score = root.Find("ScoreTexts/Score" + index);
    playerBoardscore_text[static_cast<std::size_t>(s)] = score ? score->Get<Text>() : nullptr;
  }
  board = std::make_unique<LudoBoard>(root.Find("Board/mainWayPoints"), root.Find("Board/childWayPoint"));
}

void TableBuilder::BuildDevicePlayers(MatchDetails& match, bool namesFromSetup) const {
  MatchState* state = manager.State();
  const std::vector<std::string> names = namesFromSetup && state ? state->PlayersName() : std::vector<std::string>{};
  match.playerDetails.clear();
  for (int i = 0; i < match.numberOfPlayers; ++i) {
    PlayerDetails player;
    // The other players get negative ids, -99 for the second and -98 for the third, which keeps
    // them distinct from one another.
    player.userId = i == 0 && state ? state->UserId() : std::to_string(i - 100);
    if (namesFromSetup) {
      // Fewer names than players is allowed; the remaining players get an empty name.
      player.userName = static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : "";
    } else {
      player.userName = i == 0 ? "You" : "CPU_" + std::to_string(i);
    }
    match.playerDetails.push_back(std::move(player));
  }
}

// Falls back to 0 when the user is not in the list, so the first player then takes seat 0.
int TableBuilder::IndexOfLocalUser(const MatchDetails& match) const {
  MatchState* state = manager.State();
  const std::string userId = state ? state->UserId() : "";
  int index = 0;
  for (std::size_t i = 0; i < match.playerDetails.size(); ++i)
    if (match.playerDetails[i].userId == userId) index = static_cast<int>(i);
  return index;
}

void TableBuilder::InitializeBoard(MatchDetails& match, GameMode mode) {
  const int c = std::clamp(static_cast<int>(match.userChoosenColor), 0, 3);
  Node* scene = manager.GetNode().Parent();
  if (Node* boardNode = scene ? scene->Find("Board") : nullptr)
    if (auto* picture = boardNode->Get<Image>()) picture->SetSprite(std::string("Boards/") + COLOR_NAMES[c]);
  const int b = IndexOfLocalUser(match);
  std::vector<int> removed;
  if (match.numberOfPlayers == 2) {
    // Two players sit at seats 0 and 2, facing each other.
    removed = {1, 3};
  } else if (match.numberOfPlayers == 3) {
    // The gap is placed between the third and the first player on every device. For local index 1,
    // seat 2 goes: seats 0, 1 and 3 then hold players 1, 2 and 0. For index 2, seat 1 goes: seats
    // 0, 2 and 3 hold players 2, 0 and 1.
    removed = {IsDeviceMode(mode) || b == 0 ? 3 : b == 1 ? 2 : 1};
  }
  for (int s : removed) {
    const auto i = static_cast<std::size_t>(s);
    if (playersScript[i]) playersScript[i]->GetNode().Destroy();
    if (playerBoardUI[i]) playerBoardUI[i]->Destroy();
    if (playerBoardscore_text[i]) playerBoardscore_text[i]->GetNode().Destroy();
    playersScript[i] = nullptr;
    playerBoardUI[i] = nullptr;
    playerBoardscore_text[i] = nullptr;
  }
  match.winnersList = std::vector<std::string>{};
  Resources& resources = manager.GetWorld().GetResources();
  int player = b;
  int j = c;
  for (int s = 0; s < 4; ++s) {
    const auto i = static_cast<std::size_t>(s);
    if (PlayerScript* seat = playersScript[i]; seat && !match.playerDetails.empty()) {
      // A reference, so the colour set next stays in the match details that are stored at the end.
      PlayerDetails& details = match.playerDetails[static_cast<std::size_t>(player)];
      details.boardColor = static_cast<BoardColors>(j);
      const std::string colorName = COLOR_NAMES[j];
      seat->Init({details, resources.GetPicture("Tokens/" + colorName), board::GlobalValueOfSeat(s), board->GetWayPoint(s),
                  static_cast<BoardColors>(j), playerBoardUI[i], resources.GetPicture("PlayerLeft/" + colorName),
                  resources.GetPicture("ScorePlate/" + colorName), playerBoardscore_text[i]});
      if (match.isQuickMode) seat->SetQiuckModeWayPoint(board->GetWayPointForQuickMode(s));
      // The player advances at filled seats, the colour below at removed ones too. With two
      // players, local index 1 and colour 1, seat 0 gets player 1 in YELLOW and seat 2 gets player
      // 0 in RED.
      player = (player + 1) % static_cast<int>(match.playerDetails.size());
    }
    j = (j + 1) % 4;
  }
  if (MatchUi* ui = manager.Ui()) ui->RemoveBoardCover(BOARD_COVER_DELAY);
  if (MatchState* state = manager.State()) state->SetMatchDetails(match);
}

void TableBuilder::AdjustBackground() const {
  Node* root = manager.GetNode().Parent();
  Node* background = root ? root->Find("Background") : nullptr;
  // The size is divided by below, so a picture without an extent is left as it is.
  if (!background || background->size.x <= 0 || background->size.y <= 0) return;
  // Cover 1.2 times the visible area in each direction, whatever the picture's own size.
  background->localScale = {World::SCREEN_WIDTH / background->size.x * 1.2f, World::SCREEN_HEIGHT / background->size.y * 1.2f};
}

// Children of the two reference nodes are matched to seats by index. The references serve as
// position markers and are destroyed once their positions have been copied.
void TableBuilder::AdjustUIPos() const {
  Node* root = manager.GetNode().Parent();
  if (!root) return;
  Node* panelRefs = root->Find("UiPosRef");
  Node* scoreRefs = root->Find("Ui_score_PosRef");
  for (std::size_t i = 0; i < 4; ++i) {
    Node* panelRef = panelRefs ? panelRefs->Child(i) : nullptr;
    if (playerBoardUI[i] && panelRef) playerBoardUI[i]->SetWorldPosition(panelRef->WorldPosition());
    Node* scoreRef = scoreRefs ? scoreRefs->Child(i) : nullptr;
    if (playerBoardscore_text[i] && scoreRef) playerBoardscore_text[i]->GetNode().SetWorldPosition(scoreRef->WorldPosition());
  }
  if (panelRefs) panelRefs->Destroy();
  if (scoreRefs) scoreRefs->Destroy();
}

}  // namespace ludo
