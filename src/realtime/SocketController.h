#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contracts/MatchSocket.h"
#include "contracts/PrivateRoomSocket.h"
#include "contracts/SocketState.h"
#include "net/ServerAddresses.h"
#include "realtime/SocketBacklog.h"
#include "realtime/PrivateRoomRecords.h"
#include "realtime/PrivateRoomRelay.h"
#include "realtime/SocketMessages.h"
#include "realtime/TableRefusals.h"
#include "runtime/Behaviour.h"
#include "runtime/Event.h"

namespace ludo {

class MatchEventHandler;
class MatchState;
class SocketIoClient;
struct MatchDetails;

// The in-game scene's client of the game server (the tournament server in tournament mode): it
// opens the connection, queues every received event and every outgoing message, works both queues
// off at one item each per step, follows the connection through its states and reconnects when
// the connection drops. Only the server modes keep it; the device modes remove it at once. While
// it serves it provides itself under MatchSocket, PrivateRoomSocket and under its own type.
class SocketController : public Behaviour, public MatchSocket, public PrivateRoomSocket {
 public:
  static constexpr double QUEUE_STEP_SECONDS = 0.2;
  static constexpr double NETWORK_CHECK_SECONDS = 2;
  static constexpr double CONNECT_TIME_OUT_SECONDS = 4;
  static constexpr int RECONNECT_LIMIT = 30;
  static constexpr int RECONNECT_PERIOD = 3;
  static constexpr double RESUME_WAIT_RUNNING = 5;
  static constexpr double RESUME_WAIT_OTHER = 3;
  // A running table counts every second down; this long without a word from the server, the
  // client asks where the match stands, and as long again without an answer it gives up.
  static constexpr double TABLE_SILENCE_SECONDS = 20;
  // How long the join requests are waited for behind the loading screen, as long as a REST answer.
  static constexpr double PENDING_ANSWER_SECONDS = 15;
  static constexpr const char* ANNOUNCE_EVENT = "connnectsenduserid";
  // The timed room's clock: the text "Text" under the scene's "RoomTimer".
  static constexpr const char* ROOM_TIMER = "RoomTimer";

  static SocketController* instance;

  void Awake() override;
  void Start() override;
#ifndef NDEBUG
  void Update() override;
#endif
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // ---- what the match asks ----
  [[nodiscard]] SocketState GetSocketState() const override { return socketState; }
  void SetSocketState(SocketState state) override;
  void SetTableId(const std::string& tableId) override;
  void SendDiceRequest(int numberToGenerate) override;
  void SendTokenMoveEvent(const std::string& tokenStatus, int tokenIndex) override;
  void SendMessage(const std::string& receiverId, const std::string& title, const std::string& desc) override;
  void LeaveTable() override;
  void ResetConnection() override;

  // ---- connection ----
  void Connect();
  void ReConnect() override;
  void StartReconnectProcedure();
  // As ResetConnection, but the state stays ReConnecting for a table that is re-entered.
  void ResetConnection_pending();
  void ReenterTable(const std::string& tableId) override;
  // The app came back from the background: the loading screen covers the table while the
  // connection settles.
  void OnResumeGame();

  // ---- outgoing table messages ----
  void SendJoiningRequest();
  void RequestForMatchStatus();
  void SendCreateRoomRequest() override;
  void SendPrivateRoomJoiningRequst(const std::string& tableId) override;
  void GetRoomDetails(const std::string& roomId) override;
  void getPendingMatches_send_emit();
  void getPendingMatches_send_emit_from_playwithfriend() override;
  // Asks the named player of a listed table to let the user sit down.
  void SendJoinRequest(const sendjoinRequest_data& request) override;
  // Admits the player who asked, or turns them away (they are told either way).
  void AnswerJoinRequest(const apporuve_Join_data& answer, bool accept) override;
  // The server answers with the players online at public and at private tables.
  void AskOnlinePlayerCount() override;

  [[nodiscard]] const std::string& TableId() const { return TABLE_ID; }
  [[nodiscard]] const std::string& SocketId() const override { return socket_id; }
  [[nodiscard]] bool IsProcedureRunning() const { return isPreocedureRunning; }
  [[nodiscard]] std::size_t InboundCount() const { return socketResponse.size(); }
  [[nodiscard]] std::size_t OutboundCount() const { return socketRequest.size(); }
  [[nodiscard]] const std::vector<pending_private_room_data>& PendingPrivateMatchPlayers() const override {
    return privateRooms.PendingMatches();
  }

 private:
  void RegisterHandlers();
  void Queue(SocketEvetns kind, std::string data);
  void QueueJson(std::string event, nlohmann::ordered_json payload);
  void QueuePlain(std::string event, std::string text);
  void Announce();
  void SendNextRequest();
  void HandleNextResponse();
  void Dispatch(const SocketResponse& response);
  void OnConnected();
  void OnReconnected(const std::string& data);
  void OnSessionMessage(const std::string& data);
  void OnRoomRoundWaiting(const std::string& data);
  void OnPlayerOut(const std::string& data);
  void OnOnlinePlayerCount(const std::string& data);
  void OnTableState(const std::string& data);
  // The backlog had to drop events of the table: the board is brought up to date from the server.
  void CatchUpWithTable();
  // Asks where the table stands and waits for its report, giving the table up without one.
  void AskForTable();
  void OnTableStateUnanswered();
  void GiveUpTable();
  void OnError(const std::string& text);
  void CheckNetwork();
  void WatchTable();
  void OnPendingMatchesUnanswered();
  void StopQueueSteps();
  void ClearConnection();
  void RemoveSocketMessage();
  void LeaveToLudoMenu();
  // A message action that leaves the table, while this controller still serves.
  [[nodiscard]] std::function<void()> LeaveToLudoMenuLater();
  Task ReconnectProcedure();
  Task ShowLoadingWhileResuming();

  [[nodiscard]] MatchEventHandler* Match() const;
  [[nodiscard]] MatchDetails* Details() const;
  [[nodiscard]] std::string UserId() const;
  [[nodiscard]] double Seconds() const;

  SocketIoClient* socketManager = nullptr;
  PrivateRoomRelay privateRooms{*this};
  MatchState* state = nullptr;
  std::optional<ServerAddresses> addresses;
  SocketBacklog socketResponse;
  std::deque<SocketRequest> socketRequest;
  TableRefusals refusals{*this};
  std::string TABLE_ID;
  SocketState socketState = SocketState::Null;
  std::string socket_id;
  bool isPreocedureRunning = false;
  double lastHeardAt = 0;
  bool tableStatusAsked = false;

  bool serving = false;  // kept in a server mode and wired to the client
  // The disconnect of a connection that ReConnect replaces is no loss of the connection.
  bool replacingConnection = false;
  CallId outboundStep = 0;
  CallId inboundStep = 0;
  CallId tableStateWait = 0;    // the table's state was asked for after events were lost
  bool tableReportDue = false;  // the server said it sends the table's report; it has not yet
  bool resumingTable = false;   // rejoining the stored match's table, whose report has not come
  std::string heldRoll;         // the user's roll of the rejoined table, as a dice result, until its report
  TaskHandle resumeTask;
  // The table whose details are asked for once the connection that ReenterTable opens is up.
  std::string reenterTableId;
};

}  // namespace ludo
