#pragma once

#include <string>
#include <vector>

#include "contracts/MatchEventHandler.h"
#include "contracts/MatchSocket.h"
#include "host/FakeSocketIoClient.h"
#include "ingame_screens/InGameUiFixture.h"
#include "realtime/SocketController.h"

namespace ludo {

// The match as the socket controller sees it: every handler call with its data and time.
struct RecordingMatch : MatchEventHandler {
  struct Call {
    std::string handler;
    std::string data;
    double time;
  };
  void OnPlayerDataFound(const std::string& d) override { Record("OnPlayerDataFound", d); }
  void OnMatchStartCountDownFound(const std::string& d) override { Record("OnMatchStartCountDownFound", d); }
  void OnPlayerTurnCountDownFound(const std::string& d) override { Record("OnPlayerTurnCountDownFound", d); }
  void OnDiceResultFound(const std::string& d) override { Record("OnDiceResultFound", d); }
  void OnTokenMoveEventFound(const std::string& d) override { Record("OnTokenMoveEventFound", d); }
  void OnBotFound(const std::string& d) override { Record("OnBotFound", d); }
  void OnMessageFound(const std::string& d) override { Record("OnMessageFound", d); }
  void OnLocalPlayerOut() override { Record("OnLocalPlayerOut", ""); }
  void Record(const char* handler, const std::string& data) { calls.push_back({handler, data, app->Now()}); }

  TestApp* app = nullptr;
  std::vector<Call> calls;
};

// A four-player paid room, as table selection leaves it.
inline MatchDetails RoomMatch(GameMode mode) {
  MatchDetails match;
  match.gameMode = mode;
  match.roomId = "4p-10";
  match.tableId = "77";
  match.numberOfPlayers = 4;
  match.userChoosenColor = BoardColors::GREEN;
  match.entryAmount = "10.00";
  match.isQuickMode = true;
  match.currentTournamentRound = 2;
  match.RoomTime = "300";
  return match;
}

// The table scene with its screens and the game state, the recording match and a socket
// controller on the fake client, past its first frame (the connection is being opened).
struct SocketFixture {
  explicit SocketFixture(GameMode mode = GameMode::ONLINE, bool resuming = false, bool requestShowWindow = false)
      : ui(RoomMatch(mode), requestShowWindow, resuming) {
    ui.game->playerPersonalDetails.userId = "42";
    match.app = &ui.app;
    ui.app.world.Services().Provide<MatchEventHandler>(match);
    controller = &ui.app.world.SceneRoot().AddChild("SocketController").Add<SocketController>();
    ui.app.RunFrame();
  }

  [[nodiscard]] FakeSocketIoClient& Socket() { return ui.app.socket; }
  [[nodiscard]] TestApp& App() { return ui.app; }

  // The server accepts the connection; its connect event is dispatched at the next queue step.
  void ServerConnects(const std::string& id = "sid-1") {
    Socket().MakeConnect(id);
    App().RunFor(SocketController::QUEUE_STEP_SECONDS + 0.05);
  }

  // The names of the events emitted since the calls were last cleared.
  [[nodiscard]] std::vector<std::string> Emitted() {
    std::vector<std::string> names;
    for (const auto& call : Socket().Calls())
      if (call.kind == FakeSocketIoClient::Call::Kind::Emit) names.push_back(call.eventName);
    return names;
  }
  [[nodiscard]] int Opens() {
    int opens = 0;
    for (const auto& call : Socket().Calls()) opens += call.kind == FakeSocketIoClient::Call::Kind::Open ? 1 : 0;
    return opens;
  }
  // Runs until every queued outgoing message has left.
  void Flush() {
    App().RunUntil([this] { return controller->OutboundCount() == 0; }, 10);
  }

  RecordingMatch match;
  InGameUiFixture ui;
  SocketController* controller = nullptr;
};

}  // namespace ludo
