/*
 * Runs one seat of the table: it binds the seat's nodes, shows its turn and takes a roll through
 * the choice of a token to the end of the turn. Init comes first, because it fills the tokens,
 * widgets and paths the rest works on. A roll reaches OnDiceNumberFound, ChooseMove marks the
 * movable tokens and may tap one, and OnTurnCompleted checks for a win and, in the device modes,
 * asks the manager to switch turns. Server reports enter through OnDiceRollEventFound and
 * OnTokenMoveEventFound. diceResult carries the roll between these steps.
 */
#include "engine/PlayerScript.h"

#include <algorithm>
#include <string>

#include "contracts/GameState.h"
#include "contracts/InGameScreens.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchState.h"
#include "contracts/MatchUi.h"
#include "engine/AIManager.h"
#include "engine/DiceScript.h"
#include "engine/InGameManager.h"
#include "engine/TokenScript.h"
#include "host/KeyValueStore.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace ludo {
namespace {

constexpr const char* LIFE_FILLED = "InGame/LifeFilled";
constexpr const char* LIFE_EMPTY = "InGame/LifeEmpty";

const char* ColorName(BoardColors color) {
  switch (color) {
    case BoardColors::BLUE: return "BLUE";
    case BoardColors::YELLOW: return "YELLOW";
    case BoardColors::GREEN: return "GREEN";
    case BoardColors::RED: return "RED";
  }
  // Reached only by a value outside the enumerators.
  return "BLUE";
}

template <typename T>
T* Widget(Node* root, std::string_view path) {
  Node* node = root ? root->Find(path) : nullptr;
  return node ? node->Get<T>() : nullptr;
}

void SetActive(Node* node, bool active) {
  if (node) node->SetActive(active);
}

// Other players' numbers are never shown; a made-up mask keeps the panel looking alike.
std::string MaskedMobile(const std::string& mobile, bool isLocalUser, Random& random) {
  if (isLocalUser) {
    // Four characters are the least at which the first two and last two do not overlap. 5551234 is
    // shown as 55******34.
    if (mobile.size() < 4) return "******";
    return mobile.substr(0, 2) + "******" + mobile.substr(mobile.size() - 2);
  }
  // These draws come from the match's generator, which the dice use too, so adding or removing one
  // shifts the rolls that follow.
  return std::to_string(random.Range(60, 98)) + "******" + std::to_string(random.Range(0, 98));
}

}  // namespace

// A seat without a manager counts as OFFLINE, so it never waits for a server.
GameMode PlayerScript::Mode() const {
  const InGameManager* manager = InGameManager::Of(*this);
  return manager ? manager->Mode() : GameMode::OFFLINE;
}

void PlayerScript::Init(Setup setup) {
  InGameManager* manager = InGameManager::Of(*this);
  MatchState* state = manager ? manager->State() : nullptr;
  const bool timerGame = state && state->IsTimerGame();
  myscore = setup.scoreText;
  // True for the device modes as a group, not for GameMode::OFFLINE alone. Init's later choices
  // about lives, chat and gifts depend on it.
  isOffline = IsDeviceMode(Mode());
  Node& seat = GetNode();
  board_score_img = seat.Find("scoreimg");
  if (!timerGame) {
    if (myscore) myscore->GetNode().SetActive(false);
    SetActive(board_score_img, false);
  }
  playerUI = setup.playerUI;
  globalValue = setup.globalValue;
  // Has to be set before the first IsMe() below, which compares this user id with the local one.
  playerDetails = std::move(setup.player);
  // Tokens are found by their node names "0" to "3". One that is missing leaves a null entry,
  // which is why the loops over tokens test each pointer.
  for (int id = 0; id < 4; ++id) {
    Node* tokenNode = seat.Find(std::to_string(id));
    tokens[static_cast<std::size_t>(id)] = tokenNode ? tokenNode->Get<TokenScript>() : nullptr;
    if (TokenScript* token = tokens[static_cast<std::size_t>(id)]) token->Init(*this, setup.tokenPicture, id, setup.colorIndex);
  }
  userNameBg = Widget<Image>(playerUI, "Bg/Image");
  if (userNameBg) {
    // Without a store, or without a saved theme, this gives "Theme/NameBg0".
    const KeyValueStore* store = GetWorld().Services().Find<KeyValueStore>();
    userNameBg->SetSprite("Theme/NameBg" + std::to_string(store ? store->GetInt("themeNumber", 0) : 0));
  }
  Node* diceNode = playerUI ? playerUI->Find("dice") : nullptr;
  dice = diceNode ? diceNode->Get<DiceScript>() : nullptr;
  playerName = Widget<Text>(playerUI, "UserName");
  profileImage = Widget<Image>(playerUI, "PhotoBG/Photo");
  timerBar = Widget<Image>(playerUI, "Timer/Bar");
  turnGlowAnimation = seat.Find("TurnGlowEffect");
  leftImage = seat.Find("Left_Image");
  messagePopUp = playerUI ? playerUI->Find("Message") : nullptr;
  Gate = seat.Find("Gate");
  winEffect = seat.Find("WinEffect");
  Text* mobile = Widget<Text>(playerUI, "mobile");
  if (isOffline && mobile) mobile->GetNode().SetActive(false);
  if (dice) dice->Init(*this, [this](DiceNumber number) { OnDiceNumberFound(number); }, ColorName(setup.colorIndex));
  // A computer player says so where a person's masked number would be.
  if (mobile && playerDetails.isBot) {
    mobile->text = PlayerDetails::COMPUTER_LABEL;
  } else if (mobile && manager) {
    mobile->text = MaskedMobile(state ? state->MobileNumber() : "", IsMe(), manager->GetRandom());
  }
  SetActive(playerUI ? playerUI->Find("Boosters") : nullptr, false);
  // A second set-up would otherwise add the same icons again and UpdateLife would count them
  // twice.
  lifeImages.clear();
  if (Node* lives = playerUI ? playerUI->Find("Life_Container") : nullptr) {
    for (const auto& icon : lives->Children())
      if (auto* image = icon->Get<Image>()) lifeImages.push_back(image);
    lives->SetActive(!isOffline);
  }
  // Device modes have no lives to lose, so all icons are filled and their container is hidden.
  if (isOffline) {
    UpdateLife(static_cast<int>(lifeImages.size()));
  } else {
    UpdateLife(playerDetails.playerLife);
  }
  if (auto* left = leftImage ? leftImage->Get<Image>() : nullptr; left && setup.leftPicture) left->SetPicture(setup.leftPicture);
  if (auto* plate = board_score_img ? board_score_img->Get<Image>() : nullptr; plate && setup.scorePicture)
    plate->SetPicture(setup.scorePicture);
  chat = playerUI ? playerUI->Find("Chat") : nullptr;
  Node* gift = playerUI ? playerUI->Find("Gift") : nullptr;
  // Only the user's own seat at a server table has a chat button that opens anything; on every
  // other seat it would be a control that does nothing when tapped.
  if (isOffline || !IsMe()) {
    SetActive(chat, false);
    SetActive(gift, false);
    // An online player's own picture replaces this once it has downloaded; one without a picture,
    // or whose download fails, keeps it instead of an empty frame.
    ShowBuiltInSeatPicture();
  } else {
    // A seat is set up once per table; a second set-up must not subscribe twice.
    if (!buttonsWired) {
      WireButton(chat, &PlayerScript::OnClickOnChat);
      WireButton(gift, &PlayerScript::OnClickOnGift);
      buttonsWired = true;
    }
    // The user's own picture is already at hand; the others' are downloaded for the match.
    const GameState* game = Services().Lookup<GameState>();
    PicturePtr own = game ? game->userProfileSprite : nullptr;
    SetProfilePicture(own ? own : GetWorld().GetResources().GetPicture(GameState::DEFAULT_AVATAR_PICTURE));
  }
  if (myscore) myscore->text = playerDetails.Score;
  if (playerName) playerName->text = playerDetails.userName;
  wayPoints = std::move(setup.wayPoints);
  // OnPlayerLeft can run before the seat has its nodes and then only sets the flag. Calling it
  // again here marks the tokens and shows the image now that they are bound.
  if (isLeft) OnPlayerLeft();
}

// Call it after Init, which finds the Gate node; before that the gate would not be shown. The gate
// stays up until SetIsOneKill(true).
void PlayerScript::SetQiuckModeWayPoint(std::vector<WayPoint> quickPath) {
  isQick = true;
  quickModeWayPoints = std::move(quickPath);
  SetActive(Gate, true);
}

// At a shared device every seat is "me", so each gets the turn sound and has a single possible
// move played for it. In the other modes the user id decides, and without a match state no seat is
// the local user's.
bool PlayerScript::IsMe() const {
  if (Mode() == GameMode::LOCAL_PLAYER) return true;
  const InGameManager* manager = InGameManager::Of(*this);
  MatchState* state = manager ? manager->State() : nullptr;
  return state && playerDetails.userId == state->UserId();
}

void PlayerScript::OnTurnStarted() {
  InGameManager* manager = InGameManager::Of(*this);
  if (!manager || manager->IsGameEnded()) return;
  if (IsMe())
    if (MatchUi* ui = manager->Ui()) ui->PlaySound("Turn");
  SetActive(turnGlowAnimation, true);
  turnRemainingTime = USER_TURN_TIME;
  if (dice) dice->ToggleDice(true, true);
  // Only computer seats of the OFFLINE mode roll by themselves. People at a shared device tap the
  // die, and seats at a server table wait for the server's report.
  if (Mode() == GameMode::OFFLINE && !IsMe()) thinkTask = StartTask(RollAfterThinking());
}

Task PlayerScript::RollAfterThinking() {
  // The match controller starts this task through OnTurnStarted and outlives it.
  co_await WaitForSeconds(InGameManager::Of(*this)->GetRandom().Uniform(1.0, 2.0));
  if (dice) dice->OnClickOnDice(true, false, DiceNumber::ONE);
}

// Clears the display and the tokens' turn state. diceResult is left alone.
void PlayerScript::ResetTurn() {
  if (timerBar) timerBar->fillAmount = 0;
  HideDie();
  for (TokenScript* token : tokens)
    if (token) token->ResetTurn();
  SetActive(turnGlowAnimation, false);
}

void PlayerScript::HideDie() {
  if (dice) dice->ToggleDice(false, false);
}

// Never gives two sixes in a row. A six raises the counter to 1; the next call then skips the six
// branch, draws a lower face and brings the counter back to 0, after which a six is possible
// again.
DiceNumber PlayerScript::GetDiceNumber() {
  InGameManager& manager = *InGameManager::Of(*this);
  Random& random = manager.GetRandom();
  if (continuesSixAppearCount <= 0) {
    // Position 0 is the yard, and a missing token counts as being there.
    const bool allInYard = std::all_of(tokens.begin(), tokens.end(), [](TokenScript* t) { return !t || t->GetCurrentPos() == 0; });
    const int r = random.Range(0, 19);
    // With the bot winner flag set, a seat that has a token out needs r below 3 instead of below
    // 6, which halves its chance of a six. A seat with all tokens in the yard keeps the full
    // chance.
    const int threshold = manager.IsBotWinner() && !allInYard ? 3 : 6;
    if (r < threshold) {
      ++continuesSixAppearCount;
      return DiceNumber::SIX;
    }
  }
  // The upper bound of 4 keeps SIX, value 5, out of this draw.
  const auto number = static_cast<DiceNumber>(random.Range(0, 4));
  if (continuesSixAppearCount > 0) --continuesSixAppearCount;
  return number;
}

void PlayerScript::OnDiceNumberFound(DiceNumber number) {
  // Stored first, because a roll with no possible move ends the turn within this same call and
  // OnTurnCompleted reads it.
  diceResult = number;
  if (InGameManager* manager = InGameManager::Of(*this)) manager->DiceRolled.Invoke(manager->SeatIndexOf(this), number);
  if (dice) dice->ToggleDice(true, false);
  if (IsMovingAnyToken()) {
    // A token of this seat still walking back would leave the roll unanswered for good; the
    // tokens are marked once it has stopped.
    ToggleMovableToken(false, number);
    StartTask(MarkWhenStill(number));
    return;
  }
  ChooseMove(number);
}

// The roll is taken by value, so the coroutine keeps its own copy across the wait.
Task PlayerScript::MarkWhenStill(DiceNumber number) {
  co_await WaitUntil{[this] { return !IsMovingAnyToken(); }};
  ChooseMove(number);
}

void PlayerScript::ChooseMove(DiceNumber number) {
  // With nothing to move, the call has already ended the turn, so no token may be chosen after it.
  if (!ToggleMovableToken(true, number)) return;
  TokenScript* chosen = nullptr;
  const GameMode mode = Mode();
  if (!IsDeviceMode(mode) || mode == GameMode::LOCAL_PLAYER || IsMe()) {
    // A person's only possible move is played at once; with several the seat waits for a tap. For
    // another player at a server table nothing is chosen, as the move arrives through
    // OnTokenMoveEventFound.
    if (IsMe()) chosen = GetDefaultTokenToMove();
  } else if (AIManager* ai = Services().Find<AIManager>()) {
    chosen = ai->GetBestTokenToMove(ai->GetTokenStats(*this, number), *this, number);
    // The table only lists legal moves, but a marked token the table does not know (one captured
    // onto its start cell) must not leave the computer seat stuck.
    if (!chosen || !chosen->IsActive())
      for (TokenScript* token : tokens)
        if (token && token->IsActive() && !chosen) chosen = token;
  }
  if (chosen) chosen->OnClickOnToken(true);
}

// Hiding always returns false. Showing asks every token without stopping at the first match,
// because the choice of a move later relies on each token's IsActive().
bool PlayerScript::ToggleMovableToken(bool show, DiceNumber number) {
  if (!show) {
    for (TokenScript* token : tokens)
      if (token) token->ToggleMovableToken(false);
    return false;
  }
  int count = 0;
  for (TokenScript* token : tokens)
    if (token && token->CheckMovableToken(number)) ++count;
  // The last argument rules out another go, so even a six passes the turn on when no token can use
  // it.
  if (count == 0) OnTurnCompleted(false, false, true);
  return count > 0;
}

// Gives a token only when exactly one is active: with token 2 alone active it is token 2, with 0
// and 2 active it is nullptr, as it is with none.
TokenScript* PlayerScript::GetDefaultTokenToMove() const {
  TokenScript* only = nullptr;
  for (TokenScript* token : tokens) {
    if (!token || !token->IsActive()) continue;
    if (only) return nullptr;
    only = token;
  }
  return only;
}

void PlayerScript::OnTurnCompleted(bool isKilledAnyToken, bool isTokenPass, bool isTokenNotAvailableToMove) {
  InGameManager* manager = InGameManager::Of(*this);
  if (!manager) return;
  manager->ValidateTokensOnSamePos();
  // Must come before the decision below: a win sets isPass and may end the match, and both are
  // read there. A seat that brings its last token home with a six therefore gets no further turn.
  CheckIfWin();
  const GameMode mode = Mode();
  if (mode == GameMode::OFFLINE || (mode == GameMode::LOCAL_PLAYER && !manager->IsGameEnded())) {
    // A 3 that captures a token earns another go, and so does a 3 that brings one home; a plain 3
    // does not. In the server modes this is skipped and the server decides.
    const bool playAgain = (diceResult == DiceNumber::SIX || isKilledAnyToken || isTokenPass) &&
                           !isTokenNotAvailableToMove && !isPass;
    manager->SwitchTurn(playAgain, "");
  }
}

void PlayerScript::CheckIfWin() {
  // A missing token counts as not home, so an incomplete seat cannot win.
  const bool allHome = std::all_of(tokens.begin(), tokens.end(),
                                   [](TokenScript* t) { return t && t->GetCurrentPos() == TokenScript::END_POS; });
  if (allHome) OnPlayerWin();
}

void PlayerScript::OnPlayerWin() {
  SetActive(winEffect, true);
  isPass = true;
  if (InGameManager* manager = InGameManager::Of(*this)) manager->OnPlayerWin(playerDetails.userId);
}

// The path is chosen anew on each call, so an index must be used with the path returned for it.
// The reference stays good only until Init or SetQiuckModeWayPoint replaces the path.
const std::vector<WayPoint>& PlayerScript::GetWayPoint() const {
  return IsStillOnQuickModePath() ? quickModeWayPoints : wayPoints;
}

void PlayerScript::SetIsOneKill(bool value) {
  isOneTokenKilled = value;
  if (isQick) SetActive(Gate, !value);
}

// The display runs one second ahead of the reported time, and the die goes away at 2 seconds or
// less. 20 gives a full bar, 10.5 gives 9.5 / 19 = half a bar and 9 whole seconds, and anything
// below 1 gives an empty bar.
void PlayerScript::ShowRemainingTime(float seconds) {
  float value = 0;
  if (seconds < 1) {
    HideDie();
  } else {
    value = seconds - 1;
    if (value <= 1) HideDie();
  }
  turnRemainingTime = static_cast<int>(value);
  if (timerBar) timerBar->fillAmount = std::clamp(value / 19.0f, 0.0f, 1.0f);
}

// With five icons and a count of 3, icons 0 to 2 are filled. A count above the number of icons
// fills them all, and zero or less empties them all.
void PlayerScript::UpdateLife(int count) {
  for (std::size_t i = 0; i < lifeImages.size(); ++i)
    lifeImages[i]->SetSprite(static_cast<int>(i) < count ? LIFE_FILLED : LIFE_EMPTY);
}

void PlayerScript::SetScore(const std::string& score) {
  playerDetails.Score = score;
  if (myscore) myscore->text = score;
}

void PlayerScript::WireButton(Node* buttonNode, void (PlayerScript::*handler)()) {
  Button* button = buttonNode ? buttonNode->Get<Button>() : nullptr;
  // A scene without this button is accepted; the seat then simply has no such control.
  if (!button) return;
  Listen(button->onClick, [this, handler] { (this->*handler)(); });
}

void PlayerScript::OnClickOnChat() {
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->ShowScreen(InGameScreens::Chat);
}

void PlayerScript::OnClickOnGift() {
  // Set before the screen opens, so that the target is already known there.
  if (InGameManager* manager = InGameManager::Of(*this)) manager->targetPlayerForGift = this;
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->ShowScreen(InGameScreens::Gift);
}

void PlayerScript::SetProfilePicture(PicturePtr picture) {
  // The record gets its copy even when the seat has no photo widget, and before the picture is
  // moved into that widget.
  playerDetails.profileImage = picture;
  if (!profileImage) return;
  // The empty photo frame is tinted grey; a picture shows in its own colours.
  if (picture) profileImage->color = colors::WHITE;
  profileImage->SetPicture(std::move(picture));
}

// Leaves out the avatar the user already has, then hands out the rest by slot. With four avatars
// and number 2 taken, slots 0, 1 and 2 get 1, 3 and 4, and slot 3 starts over at 1.
std::string PlayerScript::BuiltInAvatarName(int slot, int avatarCount, std::string_view ownPictureName) {
  std::vector<int> free;
  for (int avatar = 1; avatar <= avatarCount; ++avatar)
    if (ownPictureName != std::string(AVATAR_PREFIX) + std::to_string(avatar)) free.push_back(avatar);
  if (free.empty() || slot < 0) return GameState::DEFAULT_AVATAR_PICTURE;
  return std::string(AVATAR_PREFIX) + std::to_string(free[static_cast<std::size_t>(slot) % free.size()]);
}

// The user's own seat shows the user's picture; every other seat (a computer, another person at a
// shared device, or an online player whose picture is not here) a built-in avatar of its own.
void PlayerScript::ShowBuiltInSeatPicture() {
  Resources& resources = GetWorld().GetResources();
  const GameState* game = Services().Lookup<GameState>();
  const PicturePtr own = game && game->userProfileSprite ? game->userProfileSprite
                                                         : resources.GetPicture(GameState::DEFAULT_AVATAR_PICTURE);
  const bool shared = Mode() == GameMode::LOCAL_PLAYER;
  if (!shared && IsMe()) {
    SetProfilePicture(own);
    return;
  }
  InGameManager* manager = InGameManager::Of(*this);
  MatchState* state = manager ? manager->State() : nullptr;
  const std::string userId = state ? state->UserId() : "";
  // The slot is the number of players listed before this one, without the local user unless the
  // device is shared. With the user listed first, the next two seats get slots 0 and 1; at a
  // shared device they get 1 and 2.
  int slot = 0;
  if (manager)
    for (const PlayerDetails& player : manager->Match().playerDetails) {
      if (player.userId == playerDetails.userId) break;
      if (shared || player.userId != userId) ++slot;
    }
  // Counts avatars by trying names from 1 upwards, so a gap in the numbering ends the count.
  int avatars = 0;
  while (resources.HasPicture(std::string(AVATAR_PREFIX) + std::to_string(avatars + 1))) ++avatars;
  const PicturePtr picture = resources.GetPicture(BuiltInAvatarName(slot, avatars, own ? own->name : ""));
  SetProfilePicture(picture ? picture : own);
}

void PlayerScript::OnPlayerLeft() {
  // Set before the check below, so that a departure reported before Init is not lost.
  isLeft = true;
  if (!playerUI) return;
  for (TokenScript* token : tokens)
    if (token) token->OnPlayerLeft();
  SetActive(leftImage, true);
}

void PlayerScript::OnDiceRollEventFound(DiceNumber number) {
  if (dice) dice->OnClickOnDice(true, true, number);
}

void PlayerScript::OnTokenMoveEventFound(int tokenId, DiceNumber number) {
  // Takes the number from the report itself, so diceResult fits this move whatever roll the seat
  // held before. It is kept even when the token index is out of range and nothing moves.
  diceResult = number;
  if (tokenId < 0 || tokenId > 3) return;
  if (TokenScript* token = tokens[static_cast<std::size_t>(tokenId)]) token->OnClickOnToken(true);
}

// Halts the tokens first, then puts out the die, timer bar and glow as at the end of a turn.
void PlayerScript::StopGame() {
  for (TokenScript* token : tokens)
    if (token) token->StopGame();
  ResetTurn();
}

// Missing tokens count as standing still, so MarkWhenStill cannot wait on one forever.
bool PlayerScript::IsMovingAnyToken() const {
  return std::any_of(tokens.begin(), tokens.end(), [](TokenScript* t) { return t && t->IsTokenMoving(); });
}

}  // namespace ludo
