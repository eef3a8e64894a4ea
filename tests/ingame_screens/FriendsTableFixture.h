#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameParts.h"
#include "contracts/MenuShell.h"
#include "engine/InGameManager.h"
#include "ingame_screens/InGameUiManager.h"
#include "ingame_screens/PlayWithFriendsModeManager.h"
#include "platform/NativeFunctionalityIntegration.h"
#include "realtime/SocketController.h"
#include "runtime/Button.h"
#include "runtime/InputField.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "support/TestApp.h"

namespace ludo {

// The whole program signed in as user 42 ("Asha", 100 rupees), past the splash, with the in-game
// scene of a friends' game loaded on the fake game server and REST doubles; the connection has
// not been accepted yet. `setUp` changes the game state before the scene loads.
struct FriendsTable {
  using json = nlohmann::json;

  static std::string Rooms() {
    const auto room = [](const char* id, double fee, int players, const char* isPrivate) {
      return json{{"roomId", id},   {"roomTitle", id},           {"entryFee", fee},      {"commision", 10},
                  {"isPrivate", isPrivate}, {"numberOfPlayers", players}, {"players", players}, {"RoomTime", "0"},
                  {"RoomType", "Classic"}};
    };
    return json{{"status", 1}, {"result", {room("friends", 10, 2, "Yes"), room("2-10", 10, 2, "No"), room("4-50", 50, 4, "No")}}}
        .dump();
  }

  template <typename SetUp>
  FriendsTable(bool creator, SetUp setUp, std::string roomAnswer = Rooms()) {
    app.http.AnswerAfter("/getRoomDetails", 0, 200, std::move(roomAnswer));
    RegisterGameParts(app.registry, app.resources, app.templates);
    StartGame(app.world);
    app.RunFor(3);
    game = app.Service<GlobalGameManager>();
    PlayerPersonalDetails& user = game->GetPlayerPersonalDetails();
    user.userId = "42";
    user.userName = "Asha";
    user.coins = "100";
    game->commisionFriend = 0.1;
    MatchDetails& match = game->matchDetails;
    match.gameMode = GameMode::PlAY_WITH_FRIENDS;
    match.isRoomCreator = creator;
    match.roomId = "friends";
    match.numberOfPlayers = 2;
    match.entryAmount = "10.00";
    match.winnigAmount = "18.00";
    setUp(*game);
    app.Service<MenuShell>()->LoadInGameScene();
    app.RunUntil([this] { return app.Service<SocketController>() && app.Service<InGameUiManager>(); }, 5);
    ui = app.Service<InGameUiManager>();
    app.RunFor(0.6);
  }
  explicit FriendsTable(bool creator) : FriendsTable(creator, [](GlobalGameManager&) {}) {}

  // The server accepts the connection and the connect event has been handled.
  void Connect(const std::string& id = "sid-A") {
    app.socket.MakeConnect(id);
    app.RunFor(0.5);
  }
  // The server sends the event with the one argument (a JSON text).
  void Deliver(const std::string& event, const std::string& argument) {
    app.socket.Deliver(event, "[" + argument + "]");
    app.RunFor(0.5);
  }
  // The payloads of the event the client emitted, oldest first.
  [[nodiscard]] std::vector<std::string> Sent(const std::string& event) const {
    std::vector<std::string> payloads;
    for (const auto& call : app.socket.Calls())
      if (call.kind == FakeSocketIoClient::Call::Kind::Emit && call.eventName == event) payloads.push_back(call.argument);
    return payloads;
  }
  [[nodiscard]] json SentJson(const std::string& event, std::size_t index = 0) const {
    const std::vector<std::string> payloads = Sent(event);
    return index < payloads.size() ? json::parse(payloads[index], nullptr, false) : json();
  }

  [[nodiscard]] std::string Path(InGameScreens screen, const std::string& child) const {
    Node* node = ui ? ui->GetScreen(screen) : nullptr;
    return node ? node->Path() + "/" + child : std::string("no screen");
  }
  [[nodiscard]] std::string TextOf(InGameScreens screen, const std::string& child) const {
    Node* node = app.Find(Path(screen, child));
    return node && node->Get<Text>() ? node->Get<Text>()->text : "<none>";
  }
  [[nodiscard]] bool Shown(InGameScreens screen, const std::string& child) const {
    Node* node = app.Find(Path(screen, child));
    return node && node->ActiveInHierarchy();
  }
  // Taps a control of an open screen and lets the tap's lock lapse.
  bool Tap(InGameScreens screen, const std::string& child) {
    const bool reached = app.Tap(Path(screen, child));
    app.RunFor(0.6);
    return reached;
  }
  [[nodiscard]] bool Open(InGameScreens screen) const { return ui && ui->IsScreenActive(screen); }
  // The text of the open message pop-up, or "".
  [[nodiscard]] std::string MessageText() const {
    return Open(InGameScreens::Message) ? TextOf(InGameScreens::Message, "Desc") : std::string();
  }
  [[nodiscard]] PlayWithFriendsModeManager* Friends() const { return app.Service<PlayWithFriendsModeManager>(); }
  [[nodiscard]] std::string CodeField() const {
    Node* node = app.Find(Path(InGameScreens::PlayWithFriends, "JoinRoom/RoomCode"));
    return node && node->Get<InputField>() ? node->Get<InputField>()->GetText() : "<none>";
  }
  // The table details the game server answers for a code; without a prize the client works it out.
  static std::string Details(const std::string& code, const std::string& bet = "10.00", int players = 2,
                             const json& winAmount = nullptr) {
    json details{{"success", "1"}, {"roomId", "friends"}, {"betValue", bet}, {"players", players},
                 {"gameMode", "Classic"}, {"tableId", code}, {"seated", 0}};
    if (!winAmount.is_null()) details["winAmount"] = winAmount;
    return details.dump();
  }

  TestApp app;
  GlobalGameManager* game = nullptr;
  InGameUiManager* ui = nullptr;
};

}  // namespace ludo
