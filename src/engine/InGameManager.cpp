#include "engine/InGameManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchMakingScreen.h"
#include "contracts/MatchState.h"
#include "contracts/MatchUi.h"
#include "contracts/RestPipeline.h"
#include "engine/AIManager.h"
#include "engine/BalanceRefresh.h"
#include "engine/BoardGeometry.h"
#include "engine/PlayerScript.h"
#include "engine/TableMessageDisplay.h"
#include "engine/TokenScript.h"
#include "engine/TokenStacker.h"
#include "host/DeviceInfo.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace ludo {
namespace {

constexpr const char* COLOR_NAMES[] = {"BLUE", "YELLOW", "GREEN", "RED"};
constexpr double BOARD_COVER_DELAY = 1.0;
constexpr double LEAVE_TABLE_WAIT = 2.0;
constexpr const char* PICTURE_TAG = "facebook";

}  // namespace

InGameManager* InGameManager::instance = nullptr;

InGameManager* InGameManager::Of(const Behaviour& behaviour) { return behaviour.Services().Find<InGameManager>(); }

void InGameManager::Awake() {
  instance = this;
  Services().Provide<InGameManager>(*this);
  Services().Provide<MatchController>(*this);
  random = Services().Find<Random>();
  if (!random) {
    ownRandom = std::make_unique<Random>();
    random = ownRandom.get();
  }
  if (MatchState* state = State()) mode = state->GetMatchDetails().gameMode;
  if (!IsDeviceMode(mode)) Services().Provide<MatchEventHandler>(*this);
  messageDisplay = &GetNode().Add<TableMessageDisplay>();
  Node* root = GetNode().Parent() ? GetNode().Parent() : &GetNode();
  for (int s = 0; s < 4; ++s) {
    const std::string index = std::to_string(s);
    Node* seat = root->Find("Board/Seats/Player" + index);
    playersScript[static_cast<std::size_t>(s)] = seat ? seat->Get<PlayerScript>() : nullptr;
    playerBoardUI[static_cast<std::size_t>(s)] = root->Find("PlayerBoards/PlayerBoard" + index);
    Node* score = root->Find("ScoreTexts/Score" + index);
    playerBoardscore_text[static_cast<std::size_t>(s)] = score ? score->Get<Text>() : nullptr;
  }
  board = std::make_unique<LudoBoard>(root->Find("Board/mainWayPoints"), root->Find("Board/childWayPoint"));
  tokenAnimation = root->Find("TokenAnimation");
  Node* timer = root->Find("RoomTimer/Text");
  room_is_timer = timer ? timer->Get<Text>() : nullptr;
  Node& layouts = GetNode().AddChild("Layouts");
  layouts.SetActive(false);
}

void InGameManager::OnDestroy() {
  ServiceRegistry& services = Services();
  services.Withdraw<MatchEventHandler>(*this);
  services.Withdraw<MatchController>(*this);
  services.Withdraw<InGameManager>(*this);
  if (instance == this) instance = nullptr;
  targetPlayerForGift = nullptr;
}

MatchUi* InGameManager::Ui() const { return Services().Find<MatchUi>(); }
MatchState* InGameManager::State() const { return Services().Find<MatchState>(); }
MatchSocket* InGameManager::Socket() const { return Services().Find<MatchSocket>(); }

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
  match.winnersList.reset();
  tokenPos.playerTokenPosData.assign(static_cast<std::size_t>(std::clamp(match.numberOfPlayers, 0, 4)), PlayerTokenData{});
  AdjustBackground();
  AdjustUIPos();
  if (mode == GameMode::OFFLINE || mode == GameMode::LOCAL_PLAYER) {
    BuildDevicePlayers(match, mode == GameMode::LOCAL_PLAYER);
    Init(match);
  }
}

void InGameManager::BuildDevicePlayers(MatchDetails& match, bool namesFromSetup) const {
  MatchState* state = State();
  const std::vector<std::string> names = namesFromSetup && state ? state->PlayersName() : std::vector<std::string>{};
  match.playerDetails.clear();
  for (int i = 0; i < match.numberOfPlayers; ++i) {
    PlayerDetails player;
    player.userId = i == 0 && state ? state->UserId() : std::to_string(i - 100);
    if (namesFromSetup) {
      player.userName = static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : "";
    } else {
      player.userName = i == 0 ? "You" : "CPU_" + std::to_string(i);
    }
    match.playerDetails.push_back(std::move(player));
  }
}

void InGameManager::Init(const MatchDetails& matchDetails) {
  MatchDetails& match = Match();
  if (&matchDetails != &match) match = matchDetails;
  mode = match.gameMode;
  if (!isBoardInitialised) {
    isfirstgame = true;
    InitializeBoard(match);
  }
  if (IsDeviceMode(mode)) {
    currentPlayer = GetMyPlayerObject();
    StartTask(WaitAndSwitchTurn(false, ""));
  }
  if (MatchSocket* socket = Socket()) socket->SetSocketState(SocketState::Game_Running);
  FetchUserData();
}

int InGameManager::IndexOfLocalUser(const MatchDetails& match) const {
  MatchState* state = State();
  const std::string userId = state ? state->UserId() : "";
  int index = 0;
  for (std::size_t i = 0; i < match.playerDetails.size(); ++i)
    if (match.playerDetails[i].userId == userId) index = static_cast<int>(i);
  return index;
}

void InGameManager::InitializeBoard(MatchDetails& match) {
  isBoardInitialised = true;
  const int c = std::clamp(static_cast<int>(match.userChoosenColor), 0, 3);
  if (Node* boardNode = GetNode().Parent() ? GetNode().Parent()->Find("Board") : nullptr)
    if (auto* picture = boardNode->Get<Image>()) picture->SetSprite(std::string("Boards/") + COLOR_NAMES[c]);
  const int b = IndexOfLocalUser(match);
  std::vector<int> removed;
  if (match.numberOfPlayers == 2) {
    removed = {1, 3};
  } else if (match.numberOfPlayers == 3) {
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
  Resources& resources = GetWorld().GetResources();
  int player = b;
  int j = c;
  for (int s = 0; s < 4; ++s) {
    const auto i = static_cast<std::size_t>(s);
    if (PlayerScript* seat = playersScript[i]; seat && !match.playerDetails.empty()) {
      PlayerDetails& details = match.playerDetails[static_cast<std::size_t>(player)];
      details.boardColor = static_cast<BoardColors>(j);
      const std::string colorName = COLOR_NAMES[j];
      seat->Init({details, resources.GetPicture("Tokens/" + colorName), board::GlobalValueOfSeat(s), board->GetWayPoint(s),
                  static_cast<BoardColors>(j), playerBoardUI[i], resources.GetPicture("PlayerLeft/" + colorName),
                  resources.GetPicture("ScorePlate/" + colorName), playerBoardscore_text[i]});
      if (match.isQuickMode) seat->SetQiuckModeWayPoint(board->GetWayPointForQuickMode(s));
      player = (player + 1) % static_cast<int>(match.playerDetails.size());
    }
    j = (j + 1) % 4;
  }
  if (MatchUi* ui = Ui()) ui->RemoveBoardCover(BOARD_COVER_DELAY);
  if (MatchState* state = State()) state->SetMatchDetails(match);
}

void InGameManager::AdjustBackground() {
  Node* root = GetNode().Parent();
  Node* background = root ? root->Find("Background") : nullptr;
  if (!background || background->size.x <= 0 || background->size.y <= 0) return;
  // Cover 1.2 times the visible area in each direction, whatever the picture's own size.
  background->localScale = {World::SCREEN_WIDTH / background->size.x * 1.2f, World::SCREEN_HEIGHT / background->size.y * 1.2f};
}

void InGameManager::AdjustUIPos() {
  Node* root = GetNode().Parent();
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

PlayerScript* InGameManager::GetMyPlayerObject() {
  if (!myPlayerObject)
    if (MatchState* state = State()) myPlayerObject = GetPlayerObject(state->UserId());
  return myPlayerObject;
}

void InGameManager::SwitchTurn(bool isPlayAgain, std::string userIdWhosTurn) {
  StartTask(WaitAndSwitchTurn(isPlayAgain, std::move(userIdWhosTurn)));
}

Task InGameManager::WaitAndSwitchTurn(bool isPlayAgain, std::string userIdWhosTurn) {
  co_await WaitForSeconds(0);
  ResetAllPlayersTurn();
  const bool device = IsDeviceMode(mode);
  if (!device) {
    currentPlayer = GetPlayerObject(userIdWhosTurn);
  } else if (!isPlayAgain) {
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

void InGameManager::ShowWinning() {
  MatchUi* ui = Ui();
  if (ui && !ui->IsWinnerScreenOpen()) ui->ShowWinnerScreen();
}

void InGameManager::ShowTokenWinAnimation() {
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

Task InGameManager::LeaveTable(int mainMenuScreen) {
  if (MatchUi* ui = Ui()) ui->ShowLoadingScreen();
  Match().tableId.clear();
  if (!IsDeviceMode(mode))
    if (MatchSocket* socket = Socket()) {
      socket->LeaveTable();
      co_await WaitForSeconds(LEAVE_TABLE_WAIT);
      if (MatchSocket* still = Socket()) still->ResetConnection();
    }
  if (AIManager* ai = Services().Find<AIManager>()) ai->WriteActionParametrs();
  co_await NextFrame{};
  if (MatchState* state = State()) state->LoadMainMenu(mainMenuScreen);
}

void InGameManager::ValidateTokensOnSamePos() { Invoke(REGROUP_DELAY, [this] { ManagePlayersOnSamePos(); }); }

void InGameManager::ManagePlayersOnSamePos() {
  dummyPlayersOnSamePos = TokenStacker::Group(playersScript);
  spdlog::debug("Player on same possistion count = {}", dummyPlayersOnSamePos.size());
  if (Node* holder = GetNode().Find("Layouts")) TokenStacker::AdjustTokens(GetWorld(), *holder, dummyPlayersOnSamePos);
}

std::vector<TokenScript*> InGameManager::GetTokensAtPos(int globalPos) const {
  return TokenStacker::GetTokensAtPos(playersScript, globalPos);
}

void InGameManager::SyncTokenPos() { TokenStacker::SyncTokenPos(playersScript, tokenPos); }

MatchMakingScreen* InGameManager::MatchMaking() const { return Services().Find<MatchMakingScreen>(); }

bool InGameManager::IsLocalUser(const std::string& userId) const {
  MatchState* state = State();
  return state && userId == state->UserId();
}

std::string InGameManager::GetPlayerIdWhosTurn(const std::vector<ServerPlayerEntry>& data) {
  for (const ServerPlayerEntry& entry : data)
    if (entry.isturn) return entry.userId;
  return {};
}

std::string InGameManager::CheckWinnerId(const std::vector<ServerPlayerEntry>& data) {
  for (const ServerPlayerEntry& entry : data)
    if (entry.isWin) return entry.userId;
  return {};
}

void InGameManager::OnPlayerDataFound(const std::string& serverResponse) {
  const std::optional<std::vector<ServerPlayerEntry>> data = MatchEventData::ReadPlayerObjects(serverResponse);
  if (!data) return;
  const std::string winner = CheckWinnerId(*data);
  if (!winner.empty()) {
    MatchDetails& match = Match();
    if (!match.winnersList) match.winnersList = std::vector<std::string>{};
    if (std::find(match.winnersList->begin(), match.winnersList->end(), winner) == match.winnersList->end())
      match.winnersList->push_back(winner);
    ShowWinnerScreen();
  }
  MatchSocket* socket = Socket();
  const SocketState state = socket ? socket->GetSocketState() : SocketState::Null;
  if (state == SocketState::WaitingForOpponent) {
    if (MatchMakingScreen* screen = MatchMaking()) {
      screen->OnPlayerDataFound(serverResponse);
      screen->SetMessage("Waiting For Opponent");
    }
    if (data->empty() || !data->front().isStart || !StartServerMatch(*data)) return;
  } else if (state != SocketState::Game_Running) {
    return;
  }
  ReadPlayerData(*data);
  // A server may go on with the others without a word to the user it dropped; the report
  // itself says so, and the user must not be left watching a table they no longer play at.
  if (winner.empty() && state == SocketState::Game_Running && LeavesTheUserOut(*data)) {
    OnLocalPlayerOut();
    return;
  }
  SwitchTurn(false, GetPlayerIdWhosTurn(*data));
}

bool InGameManager::LeavesTheUserOut(const std::vector<ServerPlayerEntry>& data) const {
  // A report without the user's entry says nothing about them: damaged reports lose entries too.
  for (const ServerPlayerEntry& entry : data) {
    if (!IsLocalUser(entry.userId)) continue;
    return entry.status.find("Active") == std::string::npos || (entry.totalLifes && *entry.totalLifes <= 0);
  }
  return false;
}

void InGameManager::OnLocalPlayerOut() {
  if (isLocalUserOut || isGameEnded || IsDeviceMode(mode)) return;
  isLocalUserOut = true;
  spdlog::info("the user is out of the match");
  if (PlayerScript* me = GetMyPlayerObject()) me->OnPlayerLeft();
  ShowWinnerScreen();
}

bool InGameManager::StartServerMatch(const std::vector<ServerPlayerEntry>& data) {
  if (data.size() < 2 || data.size() > 4) {
    spdlog::error("match start with {} players dropped", data.size());
    return false;
  }
  spdlog::info("started table {} with {} players", data.front().tableId, data.size());
  if (MatchSocket* socket = Socket()) socket->SetTableId(data.front().tableId);
  MatchDetails& match = Match();
  // The server decides the table size; seating a different count would put a player twice.
  if (match.numberOfPlayers != static_cast<int>(data.size())) {
    spdlog::warn("table has {} players, {} were asked for", data.size(), match.numberOfPlayers);
    match.numberOfPlayers = static_cast<int>(data.size());
    tokenPos.playerTokenPosData.assign(data.size(), PlayerTokenData{});
  }
  match.playerDetails.clear();
  for (const ServerPlayerEntry& entry : data) {
    PlayerDetails player;
    player.userId = entry.userId;
    player.userName = entry.userName;
    player.playerLife = entry.totalLifes.value_or(0);
    player.profileUrl = entry.image;
    player.Score = entry.Score.value_or("");
    player.isOneKill = entry.isOneKill.value_or(0) > 0;
    match.playerDetails.push_back(std::move(player));
  }
  if (MatchState* state = State()) state->SetMatchDetails(match);
  Init(match);
  DownloadPictures();
  if (MatchMakingScreen* screen = MatchMaking()) screen->Close();
  return true;
}

void InGameManager::ReadPlayerData(const std::vector<ServerPlayerEntry>& data) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    const ServerPlayerEntry& entry = data[i];
    PlayerScript* seat = GetPlayerObject(entry.userId);
    if (seat) {
      if (entry.totalLifes) seat->playerDetails.playerLife = *entry.totalLifes;
      if (entry.isOneKill) seat->SetIsOneKill(*entry.isOneKill > 0);
      if (entry.Score) seat->SetScore(*entry.Score);
      seat->UpdateLife(seat->playerDetails.playerLife);
    }
    if (entry.status.find("Active") == std::string::npos) {
      if (seat) seat->OnPlayerLeft();
      continue;
    }
    if (i >= tokenPos.playerTokenPosData.size()) continue;
    PlayerTokenData& record = tokenPos.playerTokenPosData[i];
    record.userId = entry.userId;
    if (!entry.fourToken) continue;
    for (std::size_t k = 0; k < entry.fourToken->size(); ++k)
      record.tokenPos[k] = {(*entry.fourToken)[k].tokenIndex, (*entry.fourToken)[k].position};
  }
}

void InGameManager::OnMatchStartCountDownFound(const std::string& serverResponse) {
  MatchMakingScreen* screen = MatchMaking();
  if (!screen) return;
  const std::optional<double> seconds = MatchEventData::ReadNumber(serverResponse);
  if (!seconds) {
    spdlog::warn("matchmaking countdown without a number dropped");
    return;
  }
  if (*seconds > 0) {
    screen->SetRemainingTime("00:" + MatchEventData::ReadText(serverResponse));
    return;
  }
  screen->SetMessage("Opponent waiting time out.");
  if (MatchSocket* socket = Socket()) socket->LeaveTable();
  if (mode == GameMode::TOURNAMENT && std::trunc(*seconds) == 0) {
    if (InGameShell* ui = Services().Lookup<InGameShell>()) {
      ui->ShowMessage("Opponent not found, but don't worry you will be considered as a winner for this round.",
                      [this] { LoadMainMenu(InGameShell::LUDO_MENU_SCREEN); }, "OK");
      return;
    }
    spdlog::warn("no screen manager for the tournament walk-over message");
  }
  Invoke(MATCH_MAKING_LEAVE_DELAY, [this] { LoadMainMenu(InGameShell::LUDO_MENU_SCREEN); });
}

void InGameManager::OnPlayerTurnCountDownFound(const std::string& serverResponse) {
  if (!currentPlayer) return;
  if (const std::optional<double> seconds = MatchEventData::ReadNumber(serverResponse)) {
    currentPlayer->ShowRemainingTime(static_cast<float>(std::clamp(*seconds, -1.0, 1000.0)));
  } else {
    spdlog::warn("turn countdown without a number dropped");
  }
}

void InGameManager::OnDiceResultFound(const std::string& serverResponse) {
  const std::optional<ServerDiceResult> roll = MatchEventData::ReadDiceResult(serverResponse);
  if (!roll || IsLocalUser(roll->userId)) return;
  if (PlayerScript* seat = GetPlayerObject(roll->userId)) seat->OnDiceRollEventFound(roll->diceNumber);
}

void InGameManager::OnTokenMoveEventFound(const std::string& serverResponse) {
  const std::optional<ServerTokenMove> move = MatchEventData::ReadTokenMove(serverResponse);
  if (!move || IsLocalUser(move->userId)) return;
  if (PlayerScript* seat = GetPlayerObject(move->userId)) seat->OnTokenMoveEventFound(move->tokenIndex, move->diceNum);
}

void InGameManager::OnBotFound(const std::string& serverResponse) {
  isBotWinner = MatchEventData::ReadText(serverResponse).find("Yes") != std::string::npos;
}

void InGameManager::OnMessageFound(const std::string& serverResponse) {
  const std::optional<ServerTableMessage> message = MatchEventData::ReadTableMessage(serverResponse);
  if (!message || IsLocalUser(message->from)) return;
  ShowMessageAndChat(message->from, message->to, message->title, message->desc);
}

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

void InGameManager::DownloadPictures() {
  RestPipeline* web = Services().Lookup<RestPipeline>();
  if (!web) return;
  for (const PlayerDetails& player : Match().playerDetails) {
    if (player.profileUrl.empty() || player.profileImage) continue;
    web->DownloadImage(Life(), player.profileUrl, PICTURE_TAG,
                       [this, userId = player.userId](PicturePtr picture, const std::string&) {
                         if (picture) OnPictureDownloaded(userId, picture);
                       });
  }
}

void InGameManager::OnPictureDownloaded(const std::string& userId, const PicturePtr& picture) {
  for (PlayerDetails& player : Match().playerDetails)
    if (player.userId == userId) player.profileImage = picture;
  // The local user's seat shows the user's own picture, held by the game state.
  if (PlayerScript* seat = GetPlayerObject(userId); seat && !seat->IsMe()) seat->SetProfilePicture(picture);
}

void InGameManager::FetchUserData() {
  const GameState* game = Services().Find<GameState>();
  RestPipeline* web = Services().Find<RestPipeline>();
  const DeviceInfo* device = Services().Find<DeviceInfo>();
  if (!game || !web || !device) {
    spdlog::debug("balance refresh skipped: no game state, REST client or device details");
    return;
  }
  web->SendRequest(Life(), RequestType::Login,
                   BalanceRefresh::RequestBody(game->playerPersonalDetails, device->Details().id), false, false,
                   [this](RequestType requestType, const std::string& serverResponse, bool isShowErrorMessage,
                          const std::string& errorMessage) {
                     OnServerResponseFound(requestType, serverResponse, isShowErrorMessage, errorMessage);
                   });
}

void InGameManager::OnServerResponseFound(RequestType requestType, const std::string& serverResponse, bool,
                                          const std::string& errorMessage) {
  if (requestType != RequestType::Login || !errorMessage.empty() || serverResponse.empty()) return;
  GameState* game = Services().Lookup<GameState>();
  if (!game) return;
  PlayerPersonalDetails user = game->playerPersonalDetails;
  if (!BalanceRefresh::ApplyAnswer(serverResponse, user, *game)) {
    spdlog::warn("balance refresh answer not usable");
    return;
  }
  const std::string coins = user.coins;
  game->SetPlayerPersonalDetails(std::move(user));
  UpdateBalanceEvent.Invoke(coins);
}

}  // namespace ludo
