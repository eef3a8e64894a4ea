/*
 * Runs one match on the table: it finds the scene's parts, seats the players, passes the turn,
 * records winners and leads the way out. Awake publishes the manager as a service, Start prepares
 * the table, and Init builds the board once and starts play. In device modes the manager picks the
 * next seat itself; otherwise the caller of SwitchTurn names the player by user id. Delayed work
 * runs as tasks or timed calls, so services are looked up when needed and may be absent.
 */
#include "engine/InGameManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchState.h"
#include "contracts/MatchUi.h"
#include "contracts/PrivateRoomSocket.h"
#include "engine/AIManager.h"
#include "engine/PlayerScript.h"
#include "engine/ServerDiceRecord.h"
#include "engine/TableMessageDisplay.h"
#include "engine/TokenScript.h"
#include "engine/TokenStacker.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace ludo {
namespace {

// Seconds between telling the socket to leave the table and going on with the exit.
constexpr double LEAVE_TABLE_WAIT = 2.0;

}  // namespace

InGameManager* InGameManager::instance = nullptr;

InGameManager* InGameManager::Of(const Behaviour& behaviour) { return behaviour.Services().Find<InGameManager>(); }

void InGameManager::Awake() {
  instance = this;
  Services().Provide<InGameManager>(*this);
  Services().Provide<MatchController>(*this);
  random = Services().Find<Random>();
  // Without a shared generator the manager owns one, so random points to a usable object either
  // way.
  if (!random) {
    ownRandom = std::make_unique<Random>();
    random = ownRandom.get();
  }
  // The mode is read here already, before Start, because it decides whether this manager handles
  // match events and keeps a server dice record.
  if (MatchState* state = State()) mode = state->GetMatchDetails().gameMode;
  if (!IsDeviceMode(mode)) {
    Services().Provide<MatchEventHandler>(*this);
    serverDice = &GetNode().Add<ServerDiceRecord>();
  }
  messageDisplay = &GetNode().Add<TableMessageDisplay>();
  // The token animation and room timer are siblings of this node in the scene, so the search
  // starts at the parent.
  Node* root = GetNode().Parent() ? GetNode().Parent() : &GetNode();
  builder.FindTable(*root);
  tokenAnimation = root->Find("TokenAnimation");
  Node* timer = root->Find("RoomTimer/Text");
  room_is_timer = timer ? timer->Get<Text>() : nullptr;
  // An inactive holder that ManagePlayersOnSamePos later finds by this name and hands to the token
  // stacker.
  Node& layouts = GetNode().AddChild("Layouts");
  layouts.SetActive(false);
}

void InGameManager::OnDestroy() {
  ServiceRegistry& services = Services();
  services.Withdraw<MatchEventHandler>(*this);
  services.Withdraw<MatchController>(*this);
  services.Withdraw<InGameManager>(*this);
  // Another manager may have taken the pointer in its own Awake, and that one must be kept.
  if (instance == this) instance = nullptr;
  targetPlayerForGift = nullptr;
}

MatchUi* InGameManager::Ui() const { return Services().Find<MatchUi>(); }
MatchState* InGameManager::State() const { return Services().Find<MatchState>(); }
MatchSocket* InGameManager::Socket() const { return Services().Find<MatchSocket>(); }

// Callers get a reference they can write to without a null check; with no MatchState the writes
// stay in this manager's fallback copy.
MatchDetails& InGameManager::Match() {
  MatchState* state = State();
  return state ? state->GetMatchDetails() : fallbackMatch;
}

void InGameManager::Start() {
  MatchState* state = State();
  if (room_is_timer && !(state && state->IsTimerGame()))
    if (Node* parent = room_is_timer->GetNode().Parent()) parent->SetActive(false);
  if (tokenAnimation) tokenAnimation->SetActive(false);
  MatchDetails& match = Match();
  mode = match.gameMode;
  // Winners left in the shared match details would otherwise count toward the end of this match.
  match.winnersList.reset();
  tokenPos.playerTokenPosData.assign(static_cast<std::size_t>(std::clamp(match.numberOfPlayers, 0, 4)), PlayerTokenData{});
  builder.AdjustBackground();
  builder.AdjustUIPos();
  if (mode == GameMode::OFFLINE || mode == GameMode::LOCAL_PLAYER) {
    builder.BuildDevicePlayers(match, mode == GameMode::LOCAL_PLAYER);
    Init(match);
  }
}

// Can be called again: the details are refreshed, but the board is built on the first call alone,
// so existing seats and tokens are not set up twice.
void InGameManager::Init(const MatchDetails& matchDetails) {
  MatchDetails& match = Match();
  // Start passes the shared details themselves, so the address test avoids copying the object onto
  // itself.
  if (&matchDetails != &match) match = matchDetails;
  mode = match.gameMode;
  if (!isBoardInitialised) {
    isfirstgame = true;
    isBoardInitialised = true;
    builder.InitializeBoard(match, mode);
  }
  if (IsDeviceMode(mode)) {
    currentPlayer = GetMyPlayerObject();
    StartTask(WaitAndSwitchTurn(false, ""));
  }
  if (MatchSocket* socket = Socket()) socket->SetSocketState(SocketState::Game_Running);
  FetchUserData();
}

PlayerScript* InGameManager::GetPlayerObject(const std::string& userId) const {
  for (PlayerScript* seat : playersScript)
    if (seat && seat->playerDetails.userId == userId) return seat;
  return nullptr;
}

const PlayerDetails* InGameManager::SeatPlayer(const std::string& userId) const {
  const PlayerScript* seat = GetPlayerObject(userId);
  return seat ? &seat->playerDetails : nullptr;
}

const PlayerDetails* InGameManager::GiftTarget() const {
  return targetPlayerForGift ? &targetPlayerForGift->playerDetails : nullptr;
}

// A found seat is cached; a failed search is not, so calls made before the seats are filled do no
// harm to later ones.
PlayerScript* InGameManager::GetMyPlayerObject() {
  if (!myPlayerObject)
    if (MatchState* state = State()) myPlayerObject = GetPlayerObject(state->UserId());
  return myPlayerObject;
}

void InGameManager::SwitchTurn(bool isPlayAgain, std::string userIdWhosTurn) {
  StartTask(WaitAndSwitchTurn(isPlayAgain, std::move(userIdWhosTurn)));
}

// The user id is taken by value because the coroutine suspends before using it, and a reference
// could outlive the caller's string.
Task InGameManager::WaitAndSwitchTurn(bool isPlayAgain, std::string userIdWhosTurn) {
  co_await WaitForSeconds(0);
  ResetAllPlayersTurn();
  const bool device = IsDeviceMode(mode);
  if (!device) {
    // An id that matches no seat gives null: every seat has then been reset and no new turn
    // starts.
    currentPlayer = GetPlayerObject(userIdWhosTurn);
  } else if (!isPlayAgain) {
    // When a device player rolls again this step is skipped, so the current seat gets a fresh
    // turn.
    currentPlayer = GetNextTurn();
  }
  if (currentPlayer) {
    currentPlayer->OnTurnStarted();
    if (!isGameEnded) TurnStarted.Invoke(SeatIndexOf(currentPlayer));
  }
  if (device) co_return;
  co_await WaitForSeconds(positionCheckDelay);
  SyncTokenPos();
}

// Turns run down the seat indexes and wrap from 0 to 3. After seat 2 the order tried is 1, 0, 3
// and finally 2 itself, so a lone available player keeps the turn; null means no seat is
// available.
PlayerScript* InGameManager::GetNextTurn() {
  int c = 0;
  for (int i = 3; i >= 0; --i) {
    PlayerScript* seat = playersScript[static_cast<std::size_t>(i)];
    if (seat && currentPlayer && seat->playerDetails.userId == currentPlayer->playerDetails.userId) {
      c = i;
      break;
    }
  }
  int candidate = c == 0 ? 3 : c - 1;
  // The first turn of a match overrides the computed seat and tries seat 0 first.
  if (isfirstgame) {
    isfirstgame = false;
    candidate = 0;
  }
  for (int tries = 0; tries < 4; ++tries) {
    PlayerScript* seat = playersScript[static_cast<std::size_t>(candidate)];
    if (seat && seat->IsAvailable()) return seat;
    candidate = candidate == 0 ? 3 : candidate - 1;
  }
  return nullptr;
}

int InGameManager::SeatIndexOf(const PlayerScript* seat) const {
  for (std::size_t i = 0; i < playersScript.size(); ++i)
    if (seat && playersScript[i] == seat) return static_cast<int>(i);
  return -1;
}

void InGameManager::ResetAllPlayersTurn() {
  for (PlayerScript* seat : playersScript)
    if (seat) seat->ResetTurn();
}

// The list keeps finishing order and ignores repeats. On a device the match ends once all but one
// have finished: with four players, the third winner brings up the result screen.
void InGameManager::OnPlayerWin(const std::string& playerId) {
  MatchDetails& match = Match();
  if (!match.winnersList) match.winnersList = std::vector<std::string>{};
  auto& winners = *match.winnersList;
  if (std::find(winners.begin(), winners.end(), playerId) == winners.end()) winners.push_back(playerId);
  if (IsDeviceMode(mode) && static_cast<int>(winners.size()) >= match.numberOfPlayers - 1) ShowWinnerScreen();
  MatchState* state = State();
  if (mode == GameMode::OFFLINE && state && playerId == state->UserId())
    if (MatchUi* ui = Ui()) ui->ToggleLeaveRoomButton(true);
}

void InGameManager::ShowWinnerScreen() { Invoke(RESULT_DELAY, [this] { ShowWinning(); }); }

// Several delayed calls may be pending, so the screen's state is checked when the delay ends, not
// when it was requested.
void InGameManager::ShowWinning() {
  MatchUi* ui = Ui();
  if (ui && !ui->IsWinnerScreenOpen()) ui->ShowWinnerScreen();
}

void InGameManager::ShowTokenWinAnimation() {
  // An earlier celebration still waiting would otherwise hide the animation partway through the
  // new one.
  StopTask(celebrationTask);
  celebrationTask = StartTask(ShowTokenCelebration());
}

Task InGameManager::ShowTokenCelebration() {
  if (tokenAnimation) tokenAnimation->SetActive(true);
  co_await WaitForSeconds(TOKEN_CELEBRATION_SECONDS);
  if (tokenAnimation) tokenAnimation->SetActive(false);
}

void InGameManager::StopGame() {
  isGameEnded = true;
  if (MatchSocket* socket = Socket()) socket->ResetConnection();
  for (PlayerScript* seat : playersScript)
    if (seat) seat->StopGame();
}

void InGameManager::LoadMainMenu(int mainMenuScreen) { StartTask(LeaveTable(mainMenuScreen)); }

// Returns true when a socket was told to leave, which is the callers' cue to wait; device modes
// have nothing to wait for.
bool InGameManager::StartLeaving() {
  if (MatchUi* ui = Ui()) ui->ShowLoadingScreen();
  Match().tableId.clear();
  MatchSocket* socket = IsDeviceMode(mode) ? nullptr : Socket();
  if (socket) socket->LeaveTable();
  return socket != nullptr;
}

Task InGameManager::LeaveTable(int mainMenuScreen) {
  if (StartLeaving()) {
    co_await WaitForSeconds(LEAVE_TABLE_WAIT);
    // The socket is looked up again because it may have gone away during the wait.
    if (MatchSocket* still = Socket()) still->ResetConnection();
  }
  if (AIManager* ai = Services().Find<AIManager>()) ai->WriteActionParametrs();
  co_await NextFrame{};
  if (MatchState* state = State()) state->LoadMainMenu(mainMenuScreen);
}

void InGameManager::LoadMainMenu_pending() { StartTask(LeaveForApprovedTable()); }

// Takes the same first steps as LeaveTable but goes to the friends' screen instead of the main
// menu, and leaves the connection reset to the re-entry at the end.
Task InGameManager::LeaveForApprovedTable() {
  if (StartLeaving()) co_await WaitForSeconds(LEAVE_TABLE_WAIT);
  if (AIManager* ai = Services().Find<AIManager>()) ai->WriteActionParametrs();
  GameState* game = Services().Lookup<GameState>();
  PrivateRoomSocket* room = Services().Find<PrivateRoomSocket>();
  InGameShell* shell = Services().Lookup<InGameShell>();
  if (!game || !room || !shell) co_return;
  shell->DestroyOldScreen(InGameScreens::pending);
  shell->ShowScreen(InGameScreens::LoadingScreen);
  // The friends' screen takes the matchmaking screen's place and shows the approved table's
  // details; the reset closes the connection, so they are asked for on a new one.
  game->matchDetails.isRoomCreator = false;
  shell->ShowScreen(InGameScreens::PlayWithFriends);
  room->ReenterTable(game->rejoinroomtable_id);
}

void InGameManager::ValidateTokensOnSamePos() { Invoke(REGROUP_DELAY, [this] { ManagePlayersOnSamePos(); }); }

void InGameManager::ManagePlayersOnSamePos() {
  // The groups are rebuilt from all seats on each call, so a token that has moved away drops out
  // of its old stack.
  dummyPlayersOnSamePos = TokenStacker::Group(playersScript);
  spdlog::debug("Player on same possistion count = {}", dummyPlayersOnSamePos.size());
  if (Node* holder = GetNode().Find("Layouts")) TokenStacker::AdjustTokens(GetWorld(), *holder, dummyPlayersOnSamePos);
}

std::vector<TokenScript*> InGameManager::GetTokensAtPos(int globalPos) const {
  return TokenStacker::GetTokensAtPos(playersScript, globalPos);
}

void InGameManager::SyncTokenPos() { TokenStacker::SyncTokenPos(playersScript, tokenPos); }

// The bot-winner flag is ignored while server dice are in use; in device modes there is no dice
// record and the flag stands alone.
bool InGameManager::IsBotWinner() const { return isBotWinner && !(serverDice && serverDice->InUse()); }

// Title "m" shows a chat message over the sender and needs no receiver; "c" shows a gift and is
// dropped if the receiver has no seat. Other titles and unknown senders are ignored.
void InGameManager::ShowMessageAndChat(const std::string& senderId, const std::string& receiverId,
                                       const std::string& title, const std::string& desc) {
  PlayerScript* sender = GetPlayerObject(senderId);
  if (!sender || !messageDisplay) return;
  if (title == "m") {
    messageDisplay->ShowChat(*sender, desc);
  } else if (title == "c") {
    if (PlayerScript* receiver = GetPlayerObject(receiverId)) messageDisplay->ShowGift(*sender, *receiver, desc);
  }
}

}  // namespace ludo
