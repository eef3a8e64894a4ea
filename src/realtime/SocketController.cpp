/*
 * Holds the match's connection to the game server and moves traffic through two queues, each
 * worked off one entry per timer step. Callbacks set up by RegisterHandlers queue most server
 * events for Dispatch, which passes them to the match screen or changes the connection state; some
 * notices are acted on as they arrive. Outgoing calls build a request that SendNextRequest emits
 * later. socketState decides whether a new connection joins a table or asks about a running match.
 * Timers watch for lost network and a silent table. Awake has to succeed before the rest does
 * anything.
 */
#include "realtime/SocketController.h"

#include <spdlog/spdlog.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchController.h"
#include "contracts/MatchEventHandler.h"
#include "host/AppConfig.h"
#include "host/NetworkReachability.h"
#include "host/ServerSession.h"
#include "host/SocketIoClient.h"
#include "net/DataRules.h"
#include "net/EventArguments.h"
#include "net/WebServices.h"
#include "contracts/PrivateRoomEvents.h"
#include "realtime/OnlineCounts.h"
#include "realtime/SocketRecords.h"
#include "runtime/Input.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace ludo {

// Set by Awake once the controller is going to serve, and cleared by OnDestroy.
SocketController* SocketController::instance = nullptr;

namespace {

using nlohmann::ordered_json;

// Server events that only go into the inbound queue, with the kind they are queued as.
struct QueuedEvent {
  const char* name;
  SocketEvetns kind;
};
// The size is written out and must grow with the rows; a size larger than the rows would leave
// entries with a null name. sessionMessage is registered separately because it is also logged on
// arrival.
constexpr std::array<QueuedEvent, 11> QUEUED_EVENTS = {{
    {"playerObject", SocketEvetns::PLAY_GAME},
    {"singlePlayerObj", SocketEvetns::SINGLE_PLAYER_OBJECT},
    {"startRoundWaiting", SocketEvetns::MATCH_MAKING_COUNT_DOWN},
    {"rollDiceTimer", SocketEvetns::ROLL_DICE_COUNT_DOWN},
    {"diceResult", SocketEvetns::ON_DICE_RESULT_FOUND},
    {"moveTokenResult", SocketEvetns::ON_TOKEN_MOVE_EVENT_FOUND},
    {"userReconnectMsg", SocketEvetns::ON_RECONNECTED},
    {"sendMessage", SocketEvetns::ON_MESSAGE_FOUND},
    {"getPrivateRoomDetails", SocketEvetns::ON_ROOM_DETAILS_FOUND},
    {"isBotWinner", SocketEvetns::IS_BOT_WINNER},
    {"onlinePlayerCount", SocketEvetns::ONLINE_PLAYER_COUNT},
}};


// Received data goes to the log only in part: it can be large, and it carries other players'
// names and chat.
constexpr std::size_t LOGGED_DATA_MAX = 200;

// A text of 200 bytes is returned whole; one of 201 is cut to its first 200 with dots added.
std::string Shortened(const std::string& data) {
  return data.size() <= LOGGED_DATA_MAX ? data : data.substr(0, LOGGED_DATA_MAX) + "...";
}

constexpr const char* FAILED_RECONNECT_TEXT = "ReConnect Attempt failed, please check your network connection";

}  // namespace

void SocketController::Awake() {
  ServiceRegistry& services = Services();
  state = services.Find<MatchState>();
  // A match played on the device needs no server, so the controller removes itself. It leaves
  // before serving is set, and Start and OnDestroy rely on that flag to do nothing in this case.
  if (!state || IsDeviceMode(state->GetMatchDetails().gameMode)) {
    if (!state) spdlog::error("socket controller: no match state, so no game server to follow");
    Destroy();
    return;
  }
  instance = this;
  serving = true;
  socketManager = &services.Get<SocketIoClient>();
  // ReConnect dereferences these addresses without a check, so they must be in place before the
  // first connection is opened.
  addresses.emplace(ServerAddresses::Of(services));
  services.Provide<MatchSocket>(*this);
  services.Provide<PrivateRoomSocket>(*this);
  services.Provide<SocketController>(*this);
  if (GameState* game = services.Lookup<GameState>())
    Listen(game->OnServerMatchResumed, [this] { OnResumeGame(); });
}

void SocketController::Start() {
  if (!serving) return;
  const GameState* game = Services().Lookup<GameState>();
  // A rejoin needs the old table id before connecting, because the status request sent after the
  // connection carries TABLE_ID.
  if (game && game->isPreviousMatchTableFound) SetTableId(state->GetMatchDetails().tableId);
  // The join requests are asked for once connected; the loading screen covers everything until
  // they come, so the wait has an end whether the server never connects or never answers.
  if (game && game->Request_show_window)
    privateRooms.ExpectPendingMatches(PENDING_ANSWER_SECONDS, [this] { OnPendingMatchesUnanswered(); });
  socketState = SocketState::Null;
  Connect();
  InvokeRepeating(NETWORK_CHECK_SECONDS, NETWORK_CHECK_SECONDS, [this] { CheckNetwork(); });
}

#ifndef NDEBUG
void SocketController::Update() {
  // A debugging aid: drop into the reconnect procedure without pulling the network.
  if (serving && GetWorld().GetInput().GetKeyDown(CharKey('o'))) StartReconnectProcedure();
}
#endif

void SocketController::OnDestroy() {
  if (!serving) return;
  // Cleared before the teardown, so a call that arrives during it finds the controller out of
  // service and opens no new connection.
  serving = false;
  // The client outlives the scene: nothing it reports later, not even the close below, may reach
  // this controller.
  socketManager->ClearHandlers();
  socketManager->Close();
  ServiceRegistry& services = Services();
  // A rejoin that never got as far as its first connection is not carried into the next match.
  if (GameState* game = services.Find<GameState>()) game->isPreviousMatchTableFound = false;
  services.Withdraw<SocketController>(*this);
  services.Withdraw<MatchSocket>(*this);
  services.Withdraw<PrivateRoomSocket>(*this);
  // Another controller may have taken the pointer by now, and its registration must stay.
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- state and table

void SocketController::SetSocketState(SocketState value) {
  // Entering the running state restarts the silence clock; otherwise time spent waiting for
  // opponents could count against the table. Setting the same state again does not restart it.
  if (value == SocketState::Game_Running && socketState != value) {
    lastHeardAt = Seconds();
    tableStatusAsked = false;
  }
  socketState = value;
}

// Stores the id here and in the match details, then tells the listeners. An empty id clears both
// places without a notice, and an offline match never sends one; missing match details do not
// count as offline.
void SocketController::SetTableId(const std::string& tableId) {
  TABLE_ID = tableId;
  if (MatchDetails* match = Details()) match->tableId = tableId;
  spdlog::info("TABLE_ID:  {}", tableId);
  const MatchDetails* match = Details();
  const bool offline = match && match->gameMode == GameMode::OFFLINE;
  if (!offline && !tableId.empty() && OnTableIDFOundEvent.Count() > 0) OnTableIDFOundEvent.Invoke(tableId);
}

// ---------------------------------------------------------------- connection

void SocketController::Connect() {
  spdlog::info("start connect");
  socketState = SocketState::Connecting;
  // An id of 0 means that the timer is not running. Without these checks a second Connect would
  // add another pair of timers and work the queues off at double pace.
  if (outboundStep == 0)
    outboundStep = InvokeRepeating(QUEUE_STEP_SECONDS, QUEUE_STEP_SECONDS, [this] { SendNextRequest(); });
  if (inboundStep == 0)
    inboundStep = InvokeRepeating(QUEUE_STEP_SECONDS, QUEUE_STEP_SECONDS, [this] { HandleNextResponse(); });
  ReConnect();
}

// Opens a connection with the current session and the address for the match's mode, leaving
// socketState to the caller. Connect and ReconnectProcedure set different states first, and
// OnConnected acts on that difference.
void SocketController::ReConnect() {
  if (!serving) return;
  spdlog::info("callingreconnect");
  SocketIoOptions options;
  options.connectTimeout = SecondsToMicros(CONNECT_TIME_OUT_SECONDS);
  options.path = "/socket.io/";
  // The server lets a connection announce only the user of this session.
  if (const ServerSession* session = Services().Find<ServerSession>())
    options.auth = session->SocketAuth();
  const MatchDetails* match = Details();
  const bool tournament = match && match->gameMode == GameMode::TOURNAMENT;
  const std::string& url = tournament ? addresses->TOURNAMENT_BASE_URL() : addresses->SOCKET_BASE_URL();
  // The handlers are in place before Open, so nothing reported while opening is missed.
  RegisterHandlers();
  spdlog::info("open calling start");
  // Opening closes the previous connection, whose disconnect report is not a loss to recover from.
  replacingConnection = true;
  socketManager->Open(url, options);
  replacingConnection = false;
}

// Events that go through Queue keep their order and wait for their step. The ones handled directly
// act at once and can overtake queued events that came earlier, so a handler must not be moved
// from one group to the other without regard for that order.
void SocketController::RegisterHandlers() {
  SocketIoClient& client = *socketManager;
  // The user is announced immediately, while the reaction to the connection waits its turn in the
  // inbound queue. Requests that OnConnected queues therefore go out after the announcement.
  client.OnConnect([this] {
    Queue(SocketEvetns::CONNECT, {});
    Announce();
  });
  client.OnDisconnect([this](const std::string& reason) {
    spdlog::info("socket disconnected: {}", reason);
    if (!replacingConnection) Queue(SocketEvetns::DISCONNECT, {});
  });
  client.OnError([this](const std::string& text) { OnError(text); });
  for (const QueuedEvent& event : QUEUED_EVENTS) {
    const SocketEvetns kind = event.kind;
    client.On(event.name, [this, kind](const std::string& data) { Queue(kind, data); });
  }
  client.On("reconnect", [this](const std::string&) {
    Announce();
    spdlog::info("Reconnected Time = {}", Seconds());
  });
  client.On("reconnecting", [this](const std::string&) { spdlog::info("Reconnecting Time = {}", Seconds()); });
  client.On("reconnect_attempt", [this](const std::string& data) {
    spdlog::info("Enter in OnReconnectAttempt Time = {}", Seconds());
    Queue(SocketEvetns::RECONNECT_ATTEMPT, data);
  });
  client.On("reconnect_failed", [this](const std::string&) { spdlog::info("ReconnectFailed Time = {}", Seconds()); });
  client.On("sessionMessage", [this](const std::string& data) {
    spdlog::info("OnSessionMessageFound = {}", Shortened(data));
    Queue(SocketEvetns::SESSION_MESSAGE, data);
  });
  client.On("getPendingMatches", [this](const std::string& data) { privateRooms.OnPendingMatches(data); });
  client.On("receiveJoinRequest", [this](const std::string& data) { privateRooms.OnJoinRequest(data); });
  client.On("approveJoinRequest", [this](const std::string& data) { privateRooms.OnJoinApproval(data); });
  client.On("joinRefused", [this](const std::string& data) {
    // This notice bypasses Queue, so it has to renew the silence clock itself.
    lastHeardAt = Seconds();
    refusals.OnJoinRefused(data);
  });
  client.On("entryRefund", [this](const std::string& data) {
    lastHeardAt = Seconds();
    refusals.OnEntryRefund(data, socketState == SocketState::Game_Running);
  });
  client.On("roomRoundWaiting", [this](const std::string& data) { OnRoomRoundWaiting(data); });
  client.On("playerOut", [this](const std::string& data) { OnPlayerOut(data); });
  // Read as it arrives, before the report that follows it builds the board.
  client.On("tableState", [this](const std::string& data) { OnTableState(data); });
}

void SocketController::OnError(const std::string& text) {
  // The client reports connect failures as errors followed by a disconnect; the disconnect is what
  // starts the paced reconnect procedure, so an error never reconnects by itself.
  if (text.starts_with(SocketIoClient::HANDLER_EXCEPTION)) {
    spdlog::error("Exception in an event handler! Time = {}  {}", Seconds(), text);
  } else {
    spdlog::warn("server error! Time = {}  error =  {}", Seconds(), text);
  }
}

// Runs on a repeating timer but acts only while a match runs. When no reachability service is
// found, the network counts as reachable.
void SocketController::CheckNetwork() {
  if (socketState != SocketState::Game_Running) return;
  const NetworkReachability* network = Services().Find<NetworkReachability>();
  // Closing reports a disconnect, which starts the reconnect procedure.
  if (network && !network->IsReachable()) {
    socketManager->Close();
    return;
  }
  WatchTable();
}

// Gives the table two silent periods. The first ends in a status question and restarts the clock;
// if the second passes with tableStatusAsked still set, the table is given up. A queued event
// clears the mark, so the count begins again, while notices handled directly only put off the next
// period.
void SocketController::WatchTable() {
  // A question about the table is out already, with a wait of its own.
  if (tableStateWait != 0 || Seconds() - lastHeardAt < TABLE_SILENCE_SECONDS) return;
  if (!tableStatusAsked) {
    spdlog::warn("socket: nothing from the table for {} s; asking where the match stands", TABLE_SILENCE_SECONDS);
    tableStatusAsked = true;
    lastHeardAt = Seconds();
    RequestForMatchStatus();
    return;
  }
  spdlog::warn("socket: the server does not answer for the table; leaving it");
  tableStatusAsked = false;
  GiveUpTable();
}

void SocketController::GiveUpTable() {
  // Leaving the running state first stops CheckNetwork from asking or giving up again while the
  // message is open.
  socketState = SocketState::Null;
  if (InGameShell* ui = Services().Lookup<InGameShell>())
    ui->ShowMessage(WebServices::SERVER_NOT_REACHABLE, LeaveToLudoMenuLater(), "OK");
}

void SocketController::StartReconnectProcedure() {
  // One procedure at a time: disconnects reported while it runs, including those from its own
  // failed attempts, start no second one.
  if (!serving || isPreocedureRunning) return;
  StartTask(ReconnectProcedure());
}

// Opens a connection at once, then looks once a second for up to RECONNECT_LIMIT seconds and opens
// again when the counter is a multiple of RECONNECT_PERIOD. With a period of 5, the further
// attempts would follow after seconds 1, 6 and 11. The state stays ReConnecting, so the CONNECT
// event asks for the match status and the next table report sets the match running.
Task SocketController::ReconnectProcedure() {
  isPreocedureRunning = true;
  socketState = SocketState::ReConnecting;
  ReConnect();
  int counter = 0;
  while (counter < RECONNECT_LIMIT) {
    co_await WaitForSeconds(1);
    if (socketManager->IsConnected()) {
      // Ends the loop; the check after it looks at the connection itself and not at the counter.
      counter = RECONNECT_LIMIT;
    } else if (counter % RECONNECT_PERIOD == 0) {
      ReConnect();
    }
    ++counter;
  }
  if (!socketManager->IsConnected()) {
    RemoveSocketMessage();
    if (InGameShell* ui = Services().Lookup<InGameShell>()) {
      ui->ShowMessage(FAILED_RECONNECT_TEXT, Owned([this] { StartReconnectProcedure(); }), LeaveToLudoMenuLater(),
                      "Retry", "Cancel");
    } else {
      spdlog::error("{}", FAILED_RECONNECT_TEXT);
    }
  }
  // Cleared at the very end. Retry goes through StartReconnectProcedure, which refuses as long as
  // this is set.
  isPreocedureRunning = false;
}

void SocketController::ResetConnection() {
  ClearConnection();
  socketState = SocketState::Null;
}

// Leaves ReConnecting behind, so a connection opened by ReConnect would ask for the match status.
// Connect replaces that state with Connecting, and this is the path ReenterTable takes.
void SocketController::ResetConnection_pending() {
  ClearConnection();
  socketState = SocketState::ReConnecting;
}

void SocketController::ReenterTable(const std::string& tableId) {
  if (!serving) return;
  ResetConnection_pending();
  // The reset stops the queues and closes the connection, so the details wait for a new one.
  reenterTableId = tableId;
  Connect();
}

// Returns the connection to an empty start: no queued traffic, no open question about the table,
// no held roll and no running queue timers. Requests that were not sent yet are lost, so anything
// meant for the next connection must be queued after it opens.
void SocketController::ClearConnection() {
  if (!serving) return;
  // Closing comes before the clearing, so a disconnect reported during the close is discarded with
  // the other events and starts no reconnect procedure.
  if (socketManager->IsConnected()) socketManager->Close();
  socketResponse.Clear();
  socketRequest.clear();
  CancelInvoke(tableStateWait);
  tableStateWait = 0;
  tableReportDue = false;
  heldRoll.clear();
  StopQueueSteps();
}

void SocketController::StopQueueSteps() {
  CancelInvoke(outboundStep);
  CancelInvoke(inboundStep);
  // Zeroed ids tell Connect that it has to start the timers again.
  outboundStep = 0;
  inboundStep = 0;
}

void SocketController::OnResumeGame() {
  // A second resume replaces the first task; otherwise the older one would take the loading screen
  // down too early.
  StopTask(resumeTask);
  resumeTask = StartTask(ShowLoadingWhileResuming());
}

Task SocketController::ShowLoadingWhileResuming() {
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->ShowScreen(InGameScreens::LoadingScreen);
  co_await WaitForSeconds(socketState == SocketState::Game_Running ? RESUME_WAIT_RUNNING : RESUME_WAIT_OTHER);
  // The shell is looked up again because it may have gone during the wait.
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->DestroyOldScreen(InGameScreens::LoadingScreen);
}

// ---------------------------------------------------------------- queues

void SocketController::Queue(SocketEvetns kind, std::string data) {
  // Connection reports pass through here too and count as a sign of life, just like events of the
  // table.
  lastHeardAt = Seconds();
  tableStatusAsked = false;
  // A table-state request is answered by a refusal, or by a success and then the table's report;
  // until the report has come, what the backlog drops is what the report makes up for.
  if (tableStateWait != 0) {
    // An answer without the success text ends the wait at once. A success only sets
    // tableReportDue, and the next PLAY_GAME then ends the wait. A report that comes before the
    // success may have been sent before the question, so it does not count as the answer.
    const bool refused = kind == SocketEvetns::ON_RECONNECTED && data.find("Reconnect Success") == std::string::npos;
    if (kind == SocketEvetns::ON_RECONNECTED) tableReportDue = !refused;
    if (refused || (kind == SocketEvetns::PLAY_GAME && tableReportDue)) {
      CancelInvoke(tableStateWait);
      tableStateWait = 0;
      tableReportDue = false;
    }
  }
  const bool report = kind == SocketEvetns::PLAY_GAME;
  socketResponse.Push({kind, std::move(data)}, Seconds());
  // The user's roll that waits to be moved is shown once the report has rebuilt the board.
  if (report && !heldRoll.empty()) socketResponse.Push({SocketEvetns::ON_DICE_RESULT_FOUND, std::exchange(heldRoll, {})}, Seconds());
  // Checked after the pushes, since these are what may drop table events. CatchUpWithTable does
  // nothing while an earlier question is still open.
  if (socketResponse.TakeTableLost()) CatchUpWithTable();
}

void SocketController::CatchUpWithTable() {
  // Before the match runs there is no table to ask about, and one question at a time is enough.
  if (socketState != SocketState::Game_Running || TABLE_ID.empty() || tableStateWait != 0) return;
  spdlog::warn("socket: events of the table were dropped; asking the server for the table as it stands");
  AskForTable();
}

// A nonzero tableStateWait marks the question as open. It ends through the answer in Queue,
// through this timeout or through ClearConnection. RequestForMatchStatus alone starts no such
// wait.
void SocketController::AskForTable() {
  RequestForMatchStatus();
  tableStateWait = Invoke(TABLE_SILENCE_SECONDS, [this] { OnTableStateUnanswered(); });
}

void SocketController::OnTableStateUnanswered() {
  tableStateWait = 0;
  tableReportDue = false;
  // The rejoin mark is used up here. It lets a rejoin that has not reached the running state still
  // end in the message, where any other unanswered question outside a running match is dropped
  // silently.
  const bool rejoining = std::exchange(resumingTable, false);
  if (socketState != SocketState::Game_Running && !rejoining) return;
  spdlog::warn("socket: the table's state was not sent within {} s", TABLE_SILENCE_SECONDS);
  GiveUpTable();
}

void SocketController::QueueJson(std::string event, ordered_json payload) {
  SocketRequest request;
  // The text is made before the payload is moved away. SendNextRequest emits this text and uses
  // the stored payload only to recognise a JSON request.
  request.requestDataStructure = WireText(payload);
  request.jsonDataToBeSend = std::move(payload);
  request.emitEvent = std::move(event);
  socketRequest.push_back(std::move(request));
}

void SocketController::QueuePlain(std::string event, std::string text) {
  SocketRequest request;
  // Bytes that are not valid UTF-8 are replaced instead of making dump throw. This quoted form
  // only supplies the logged size: an empty text counts as 2 bytes, while the plain text itself is
  // emitted.
  request.requestDataStructure = ordered_json(text).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  request.plainDataToBeSend = std::move(text);
  request.emitEvent = std::move(event);
  socketRequest.push_back(std::move(request));
}

// Tells the server which user belongs to the present socket id. It is emitted directly, ahead of
// whatever is still queued.
void SocketController::Announce() {
  socketManager->Emit(ANNOUNCE_EVENT, SocketIoJson{WireText(ToJson(connect_userdata{UserId(), socketManager->Id()}))});
}

void SocketController::SendNextRequest() {
  if (socketRequest.empty()) return;
  // The request leaves the queue before it is emitted, so it is never sent a second time from
  // here.
  SocketRequest request = std::move(socketRequest.front());
  socketRequest.pop_front();
  // Payloads carry user ids and chat, so the log names the event and the payload's size only.
  if (request.plainDataToBeSend) {
    socketManager->Emit(request.emitEvent, *request.plainDataToBeSend);
    spdlog::info("socket sending Plain request  {} ({} bytes) Time = {}", request.emitEvent,
                 request.requestDataStructure.size(), Seconds());
  } else if (request.jsonDataToBeSend) {
    // The socket id changes with a new connection, so each JSON request is preceded by the current
    // pairing of user and socket. Plain requests go out without it.
    Announce();
    socketManager->Emit(request.emitEvent, SocketIoJson{request.requestDataStructure});
    spdlog::info("socket sending Json request  {} ({} bytes) Time = {}", request.emitEvent,
                 request.requestDataStructure.size(), Seconds());
  }
}

void SocketController::HandleNextResponse() {
  // Pop is called even when nothing waits, because the backlog also advances its drop log there.
  const std::optional<SocketResponse> next = socketResponse.Pop(Seconds());
  if (!next) return;
  const SocketResponse& response = *next;
  spdlog::debug("---------Handling ServerResponse = {}  socketState = {}   data = {}", SocketEvetnsName(response.eventType),
                static_cast<int>(socketState), Shortened(response.data));
  Dispatch(response);
}

void SocketController::Dispatch(const SocketResponse& response) {
  // Looked up for each event, as the match screen can come and go; without one, the events meant
  // for it are consumed and lost.
  MatchEventHandler* match = Match();
  switch (response.eventType) {
    case SocketEvetns::CONNECT:
      OnConnected();
      break;
    case SocketEvetns::DISCONNECT:
      StartReconnectProcedure();
      break;
    case SocketEvetns::PLAY_GAME:
      if (!match) break;
      // A table report during a reconnect shows that the match still stands, so the state returns
      // to running before the report is handled.
      if (socketState == SocketState::ReConnecting) {
        socketState = SocketState::Game_Running;
        RemoveSocketMessage();
      }
      match->OnPlayerDataFound(response.data);
      break;
    case SocketEvetns::MATCH_MAKING_COUNT_DOWN:
      // A table the server closed to the user (the refusal or refund says so) gives up no wait.
      if (match && !refusals.TableClosed()) match->OnMatchStartCountDownFound(response.data);
      break;
    case SocketEvetns::ROLL_DICE_COUNT_DOWN:
      if (match) match->OnPlayerTurnCountDownFound(response.data);
      break;
    case SocketEvetns::ON_DICE_RESULT_FOUND:
      if (match) match->OnDiceResultFound(response.data);
      break;
    case SocketEvetns::ON_TOKEN_MOVE_EVENT_FOUND:
      if (match) match->OnTokenMoveEventFound(response.data);
      break;
    case SocketEvetns::ON_RECONNECTED:
      OnReconnected(response.data);
      break;
    case SocketEvetns::ON_MESSAGE_FOUND:
      if (match) match->OnMessageFound(response.data);
      break;
    case SocketEvetns::ON_ROOM_DETAILS_FOUND:
      if (PrivateRoomEvents* room = Services().Find<PrivateRoomEvents>()) room->OnRoomDataFound(response.data);
      break;
    case SocketEvetns::IS_BOT_WINNER:
      if (match) match->OnBotFound(response.data);
      break;
    case SocketEvetns::SESSION_MESSAGE:
      OnSessionMessage(response.data);
      break;
    case SocketEvetns::ONLINE_PLAYER_COUNT:
      OnOnlinePlayerCount(response.data);
      break;
    case SocketEvetns::RECONNECT_ATTEMPT:
    case SocketEvetns::SINGLE_PLAYER_OBJECT:
    case SocketEvetns::TOKEN_MOVE_DELAY:
    case SocketEvetns::Null:
      break;
  }
}

void SocketController::OnConnected() {
  socket_id = socketManager->Id();
  GameState* game = Services().Lookup<GameState>();
  // Asking also clears the flag, so later connections do not repeat the request.
  if (game && game->Request_show_window) getPendingMatches_send_emit();
  if (!reenterTableId.empty()) {
    GetRoomDetails(reenterTableId);
    reenterTableId.clear();
  }
  switch (socketState) {
    case SocketState::ReConnecting:
      // The state is not changed here: it becomes running when the table report is dispatched, or
      // the refusal is dealt with in OnReconnected.
      RequestForMatchStatus();
      break;
    case SocketState::Connecting: {
      socketState = SocketState::WaitingForOpponent;
      socket_id = socketManager->Id();
      const MatchDetails* details = Details();
      // Missing details count as offline, so no joining request is sent for an unknown match.
      const GameMode mode = details ? details->gameMode : GameMode::OFFLINE;
      if (game && game->isPreviousMatchTableFound) {
        // Asked once: a later match of this run joins a table of its own.
        game->isPreviousMatchTableFound = false;
        // Set before the question goes out, because OnTableState restores a pending roll only for
        // a rejoin and the timeout treats a rejoin differently.
        resumingTable = true;
        AskForTable();
      } else if (mode == GameMode::ONLINE || mode == GameMode::TOURNAMENT) {
        SendJoiningRequest();
      }
      break;
    }
    // In the remaining states there is nothing to ask for; only the connection message is taken
    // down.
    default:
      RemoveSocketMessage();
      break;
  }
}

void SocketController::OnReconnected(const std::string& data) {
  // Nothing to do on success: the table report that follows carries the match on.
  if (data.find("Reconnect Success") != std::string::npos) return;
  // Only the silent-table check asks while the match runs: the server has no seat for the user.
  if (socketState == SocketState::Game_Running) {
    if (MatchEventHandler* match = Match()) {
      match->OnLocalPlayerOut();
      return;
    }
  }
  // Queued like other requests, so it goes out on a later step while the message is already
  // showing.
  LeaveTable();
  if (InGameShell* ui = Services().Lookup<InGameShell>()) {
    ui->DestroyOldScreen(InGameScreens::LoadingScreen);
    ui->ShowMessage("Previous match not found", LeaveToLudoMenuLater(), "OK");
  }
}

void SocketController::OnSessionMessage(const std::string& data) {
  // The refusal or refund has already told the user, and a second message would only cover it.
  if (refusals.TableClosed()) return;
  const MatchDetails* details = Details();
  if (!details || details->gameMode != GameMode::TOURNAMENT || data.find("Success") != std::string::npos) return;
  if (InGameShell* ui = Services().Lookup<InGameShell>())
    ui->ShowMessage("Something went wrong", LeaveToLudoMenuLater(), "OK");
}

// ---------------------------------------------------------------- answered at once

void SocketController::OnPendingMatchesUnanswered() {
  spdlog::warn("socket: no join requests came within {} s", PENDING_ANSWER_SECONDS);
  InGameShell* ui = Services().Lookup<InGameShell>();
  if (!ui) return;
  // The loading screen has to go as well, or the user would be left behind it.
  ui->DestroyOldScreen(InGameScreens::LoadingScreen);
  ui->ShowMessage(WebServices::SERVER_NOT_REACHABLE, LeaveToLudoMenuLater(), "OK");
}

// What the report of a rejoined table does not carry: its stake and prize, which a restarted
// program no longer has. Only the table that was asked about is taken.
void SocketController::OnTableState(const std::string& data) {
  lastHeardAt = Seconds();
  const EventArguments args(data);
  const DataView table = args.First();
  MatchDetails* match = Details();
  // An empty TABLE_ID is refused on its own, so a state without a readable id cannot match a
  // controller that has no table.
  if (!match || TABLE_ID.empty() || table["tableId"].Id() != TABLE_ID) {
    spdlog::warn("socket: table state {} is not about this table; dropped", Shortened(data));
    return;
  }
  // Beyond this an amount is no stake of a table.
  constexpr double AMOUNT_MAX = 1e7;
  // Gives nothing for a missing, negative or too large amount, and the match then keeps the one it
  // has: 50 is taken, while -1 and 20000000 are not.
  const auto amount = [&table](const char* member) -> std::optional<std::string> {
    const std::optional<double> value = table[member].Number();
    if (!value || *value < 0 || *value > AMOUNT_MAX) return std::nullopt;
    return DataRules::AmountText(static_cast<float>(*value));
  };
  if (const std::optional<std::string> entry = amount("entryAmount")) match->entryAmount = *entry;
  if (const std::optional<std::string> prize = amount("winAmount")) match->winnigAmount = *prize;
  // A program killed between its roll and its move still has that roll to move, as the server rolled it.
  const std::optional<int> face = table["diceNumber"].IntegerIn(1, 6);
  const std::optional<int> rollIndex = table["rollIndex"].IntegerIn(0, std::numeric_limits<int>::max());
  // The roll is held only for a rejoin, on the user's own turn, in the move phase and with both
  // numbers readable. In an ordinary catch-up the running program already knows its roll.
  if (resumingTable && table["turnPhase"].String() == "move" && table["turnUserId"].Id() == UserId() && face &&
      rollIndex) {
    ordered_json roll = ordered_json::object();
    roll["userId"] = UserId();
    roll["diceNumber"] = *face;
    roll["rollIndex"] = *rollIndex;
    // Wrapped as an argument list with one object, because Queue later pushes it as a dice result
    // behind the next table report. Shown earlier, it would meet a board that the report has yet
    // to build.
    heldRoll = "[" + WireText(roll) + "]";
  }
}

// The server's word that a player has no seat at the table any more; only the user's own matters.
void SocketController::OnPlayerOut(const std::string& data) {
  lastHeardAt = Seconds();
  const std::string who = EventArguments(data).First()["userId"].TextOr();
  // UserId is empty without a match state, so an empty id in the notice is refused before the two
  // are compared.
  if (who.empty() || who != UserId()) {
    spdlog::warn("socket: player-out notice {} is not about the user; dropped", Shortened(data));
    return;
  }
  if (socketState != SocketState::Game_Running) return;
  if (MatchEventHandler* match = Match()) match->OnLocalPlayerOut();
}

void SocketController::OnOnlinePlayerCount(const std::string& data) {
  GameState* game = Services().Lookup<GameState>();
  if (game && !OnlineCounts::Store(data, *game))
    spdlog::warn("socket: online count {} is not a count; dropped", Shortened(data));
}

void SocketController::OnRoomRoundWaiting(const std::string& data) {
  const std::optional<double> value = EventArguments(data).First().Number();
  // Beyond a billion seconds the number is no clock any more.
  if (!value || std::fabs(*value) > 1e9) {
    spdlog::warn("socket: room timer {} is not a number of seconds; dropped", Shortened(data));
    return;
  }
  const auto seconds = static_cast<long long>(*value);
  spdlog::debug("round timmer remaining coun t = {}", seconds);
  Node* holder = GetWorld().SceneRoot().FindDeep(ROOM_TIMER);
  Node* timer = holder ? holder->Find("Text") : nullptr;
  // 75 seconds show as "1 : 15" and 65 as "1 : 5", since the seconds are not padded. A missing
  // node leaves the text untouched.
  if (Text* text = timer ? timer->Get<Text>() : nullptr)
    text->text = std::to_string(seconds / 60) + " : " + std::to_string(seconds % 60);
}

// ---------------------------------------------------------------- outgoing messages

void SocketController::SendJoiningRequest() {
  const MatchDetails* details = Details();
  if (!details) return;
  const bool tournament = details->gameMode == GameMode::TOURNAMENT;
  // Both modes send the same kind of record; only the event name tells the server which one to
  // join.
  QueueJson(tournament ? "joinTournament" : "joinRoom", ToJson(MakeJoiningRequest(*details, UserId())));
}

// The answer comes back as userReconnectMsg and is judged by OnReconnected. TABLE_ID must be set
// by then, since it names the table that is asked about.
void SocketController::RequestForMatchStatus() {
  QueueJson("userReconnect", ToJson(ReconnectData{UserId(), TABLE_ID, PLAYER_TYPE_REAL}));
}

// Carries no ids and waits in the outbound queue, so a ClearConnection before the next step
// discards it.
void SocketController::LeaveTable() { QueuePlain("leftFromTable", ""); }

void SocketController::SendDiceRequest(int numberToGenerate) {
  // The caller counts faces from 0 and the server is sent one more: 0 goes out as 1 and 5 as 6.
  QueueJson("diceRoll", ToJson(DiceRequest{"Yes", numberToGenerate + 1, TABLE_ID, UserId(), PLAYER_TYPE_REAL}));
}

void SocketController::SendTokenMoveEvent(const std::string& tokenStatus, int tokenIndex) {
  QueueJson("moveToken", ToJson(TokenMoveRequest{tokenStatus, tokenIndex, TABLE_ID, UserId(), PLAYER_TYPE_REAL}));
}

void SocketController::SendMessage(const std::string& receiverId, const std::string& title, const std::string& desc) {
  const std::string userId = UserId();
  QueueJson("sendMessage", ToJson(SendMessageData{userId, receiverId, title, desc, TABLE_ID, userId, PLAYER_TYPE_REAL}));
}

void SocketController::SendCreateRoomRequest() {
  // Without match details there is nothing to describe the room with, so no request is queued.
  if (const MatchDetails* details = Details()) QueueJson("createPrivateRoom", ToJson(MakeRoomCreateRequest(*details)));
}

void SocketController::SendPrivateRoomJoiningRequst(const std::string& tableId) {
  if (const MatchDetails* details = Details())
    QueueJson("joinPrivateRoom", ToJson(MakePrivateRoomJoinRequest(*details, UserId(), tableId)));
}

void SocketController::GetRoomDetails(const std::string& roomId) {
  ordered_json payload = ordered_json::object();
  // The id travels under tableId, and ReenterTable accordingly passes its table id through here.
  payload["tableId"] = roomId;
  QueueJson("getPrivateRoomDetails", std::move(payload));
}

void SocketController::getPendingMatches_send_emit() {
  // Cleared when the request is queued rather than when it is answered, so a reconnect in between
  // does not ask again.
  if (GameState* game = Services().Lookup<GameState>()) game->Request_show_window = false;
  ordered_json payload = ordered_json::object();
  payload["userId"] = UserId();
  QueueJson("getPendingMatches", std::move(payload));
}

void SocketController::getPendingMatches_send_emit_from_playwithfriend() {
  // Sends the same request as the method above but sets a different flag and leaves
  // Request_show_window as it is.
  if (GameState* game = Services().Lookup<GameState>()) game->playwithfrindnotification = true;
  ordered_json payload = ordered_json::object();
  payload["userId"] = UserId();
  QueueJson("getPendingMatches", std::move(payload));
}

void SocketController::SendJoinRequest(const sendjoinRequest_data& request) {
  QueueJson("sendJoinRequest", ToJson(request));
}

void SocketController::AnswerJoinRequest(const apporuve_Join_data& answer, bool accept) {
  // The decision is carried by the event name alone; the payload is the same for both answers.
  QueueJson(accept ? "acceptJoinRequest" : "rejectJoinRequest", ToJson(answer));
}

// The answer returns under the same event name through the inbound queue and is stored by
// OnOnlinePlayerCount.
void SocketController::AskOnlinePlayerCount() { QueuePlain("onlinePlayerCount", ""); }

// ---------------------------------------------------------------- helpers

void SocketController::RemoveSocketMessage() {
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->DestroyOldScreen(InGameScreens::SocketMessage);
}

// The match controller goes first when there is one; the match state is the fallback, so leaving
// also works before or after a match scene. With neither, nothing happens.
void SocketController::LeaveToLudoMenu() {
  if (MatchController* match = Services().Lookup<MatchController>()) {
    match->LoadMainMenu(InGameShell::LUDO_MENU_SCREEN);
  } else if (state) {
    state->LoadMainMenu(InGameShell::LUDO_MENU_SCREEN);
  }
}

std::function<void()> SocketController::LeaveToLudoMenuLater() {
  return Owned([this] { LeaveToLudoMenu(); });
}

MatchEventHandler* SocketController::Match() const { return Services().Find<MatchEventHandler>(); }

// The pointer leads into the match state, so changes made through it, such as the table id or the
// amounts, are seen by other users of that state.
MatchDetails* SocketController::Details() const { return state ? &state->GetMatchDetails() : nullptr; }

std::string SocketController::UserId() const { return state ? state->UserId() : std::string(); }

// World clock time in seconds, used for comparing moments and for the log. The silence checks and
// the backlog share it, so their times can be compared.
double SocketController::Seconds() const { return MicrosToSeconds(GetWorld().GetClock().Now()); }

}  // namespace ludo
