#include "realtime/CheckPreviousGameStatus.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "contracts/GameState.h"
#include "contracts/MenuShell.h"
#include "host/ServerSession.h"
#include "host/SideSocketIoClient.h"
#include "host/SocketIoClient.h"
#include "net/DataRules.h"
#include "net/ServerAddresses.h"
#include "realtime/OnlineCounts.h"
#include "realtime/SocketController.h"
#include "realtime/SocketRecords.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

void CheckPreviousGameStatus::Awake() {
  instance = this;
  if (SideSocketIoClient* side = Services().Find<SideSocketIoClient>()) socketManager = &side->client;
}

void CheckPreviousGameStatus::Start() {
  const GameState* game = Services().Lookup<GameState>();
  tableId = game ? game->matchDetails.tableId : std::string();
  isIgnorePreviousGame = tableId.empty();
  if (isIgnorePreviousGame) {
    spdlog::info("Previous table not found.");
  } else {
    spdlog::info("Previous table found");
    lastMatchCoins = DataRules::AmountOf(game->matchDetails.entryAmount);
  }
  Connect();
}

void CheckPreviousGameStatus::OnDestroy() {
  CloseConnection();
  if (instance == this) instance = nullptr;
}

void CheckPreviousGameStatus::Connect() {
  if (!socketManager) {
    spdlog::error("previous game check: no connection of its own to the game server");
    return;
  }
  SocketIoOptions options;
  options.connectTimeout = SecondsToMicros(SocketController::CONNECT_TIME_OUT_SECONDS);
  // The server lets a connection speak only for the user of this session.
  if (const ServerSession* session = Services().Find<ServerSession>()) options.auth = session->SocketAuth();
  socketManager->ClearHandlers();
  socketManager->OnConnect([this] { OnConnected(); });
  socketManager->On("userReconnectMsg", [this](const std::string& args) { OnReconnectAnswer(args); });
  socketManager->On("onlinePlayerCount", [this](const std::string& args) { OnOnlinePlayerCount(args); });
  socketManager->Open(ServerAddresses::Of(Services()).SOCKET_BASE_URL(), options);
}

void CheckPreviousGameStatus::OnConnected() {
  const std::string userId = UserId();
  if (!isIgnorePreviousGame && !userId.empty()) {
    // The server answers for a table only once the connection has said whose it is.
    socketManager->Emit(SocketController::ANNOUNCE_EVENT,
                        SocketIoJson{WireText(ToJson(connect_userdata{userId, socketManager->Id()}))});
    socketManager->Emit("userReconnect", SocketIoJson{WireText(ToJson(ReconnectData{userId, tableId, PLAYER_TYPE_REAL}))});
  }
  socketManager->Emit("onlinePlayerCount", std::string());
}

void CheckPreviousGameStatus::OnOnlinePlayerCount(const std::string& argsJson) {
  // A count that is missing or no count at all keeps the one shown.
  if (GameState* game = Services().Lookup<GameState>()) OnlineCounts::Store(argsJson, *game);
}

void CheckPreviousGameStatus::OnReconnectAnswer(const std::string& argsJson) {
  if (ended) return;
  if (argsJson.find("Reconnect Success") != std::string::npos) {
    OfferToContinue();
    return;
  }
  spdlog::info("previous table {} is not running for the user any more", tableId);
  EndCheck();
}

void CheckPreviousGameStatus::OfferToContinue() {
  MenuShell* menu = Services().Find<MenuShell>();
  GameState* game = Services().Lookup<GameState>();
  if (!menu || !game) return;
  // The stake of the unfinished match is still held; the balance shown leaves it out. Money keeps
  // its two decimals.
  PlayerPersonalDetails& user = game->playerPersonalDetails;
  user.coins = DataRules::AmountText(std::max(0.0f, DataRules::AmountOf(user.coins) - lastMatchCoins));
  menu->UpdateAllTexts();
  menu->ShowMessage(OFFER_TEXT, Owned([this] { OnContinue(); }), Owned([this] { OnDecline(); }), "Yes", "No");
}

void CheckPreviousGameStatus::OnContinue() {
  GameState* game = Services().Lookup<GameState>();
  MenuShell* menu = Services().Find<MenuShell>();
  if (!game || !menu) return;
  game->isPreviousMatchTableFound = true;
  menu->LoadInGameScene();
}

void CheckPreviousGameStatus::OnDecline() {
  if (socketManager) socketManager->Emit("leftFromTable", std::string());
  Invoke(END_DELAY_SECONDS, [this] { EndCheck(); });
}

void CheckPreviousGameStatus::EndCheck() {
  if (ended) return;
  ended = true;
  if (GameState* game = Services().Lookup<GameState>()) {
    game->isPreviousMatchTableFound = false;
    // In memory only: the next start of the app asks about the stored table again.
    game->matchDetails.tableId.clear();
  }
  CloseConnection();
  Invoke(END_DELAY_SECONDS, [this] { GetNode().Destroy(); });
}

void CheckPreviousGameStatus::CloseConnection() {
  if (!socketManager) return;
  // The client outlives this object: nothing it reports later may reach it.
  socketManager->ClearHandlers();
  socketManager->Close();
}

std::string CheckPreviousGameStatus::UserId() const {
  const GameState* game = Services().Lookup<GameState>();
  return game ? game->playerPersonalDetails.userId : std::string();
}

}  // namespace ludo
