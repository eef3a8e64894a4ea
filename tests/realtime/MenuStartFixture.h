#pragma once

#include <string>
#include <vector>

#include "app/GameParts.h"
#include "contracts/MatchDetails.h"
#include "host/FakeSocketIoClient.h"
#include "menu/MainMenuController.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "state/PlayerPrefsData.h"
#include "support/TestApp.h"

namespace ludo {

// The program as a player starts it: a stored user with a session and, when `storedTable` is not
// empty, the record of an online match at that table; started past the splash to the home screen.
struct MenuStartFixture {
  explicit MenuStartFixture(std::string storedTable = "5550001234", bool signedIn = true) {
    PlayerPrefsData prefs(app.store, app.credentials);
    if (signedIn) {
      PlayerPersonalDetails user;
      user.userId = "7";
      user.mobileNo = "9876543210";
      prefs.SavePlayerPersonalDetails(user);
      app.credentials.Set(ServerSession::CREDENTIAL, "token-7");
    }
    MatchDetails match;
    match.gameMode = GameMode::ONLINE;
    match.roomId = "2p-5";
    match.tableId = std::move(storedTable);
    prefs.SaveMatchDetails(match);
    for (const char* path : {"/getMaintainance", "/getGameVersion", "/getplayerProgress", "/getSettings"})
      app.http.AnswerAfter(path, 0, 200, R"({"status":1,"success":1,"result":[]})");
    app.http.AnswerAfter("/login", 0, 200, R"({"status":1,"message":"Login successfully","result":{"userId":"7",
      "name":"Asha","mainWallet":"120.50","winWallet":"0","mobile":"9876543210","lastSpinDate":"0000-00-00 00:00:00"}})");
    app.http.AnswerAfter("/getsociallink", 0, 200, R"({"status":true,"result":{}})");
    RegisterGameParts(app.registry, app.resources, app.templates);
    StartGame(app.world);
    app.RunFor(3);
    menu = app.Service<MainMenuController>();
    game = app.Service<GlobalGameManager>();
  }

  [[nodiscard]] FakeSocketIoClient& Side() { return app.sideSocket; }
  // The game server accepts the check's connection.
  void SideConnects() {
    Side().MakeConnect("side-1");
    app.RunFor(0.1);
  }
  // The game server answers the check's question about the table.
  void ServerAnswers(const std::string& argsJson = R"(["Reconnect Success"])") {
    Side().Deliver("userReconnectMsg", argsJson);
    app.RunFor(0.1);
  }
  // The names of the events emitted on the check's connection, with their arguments.
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> SideEmits() const {
    std::vector<std::pair<std::string, std::string>> emits;
    for (const auto& call : app.sideSocket.Calls())
      if (call.kind == FakeSocketIoClient::Call::Kind::Emit) emits.emplace_back(call.eventName, call.argument);
    return emits;
  }
  [[nodiscard]] Node* Checker() { return app.world.SceneRoot().FindDeep("CheckPreviousGameStatus"); }
  [[nodiscard]] std::string MessageText() const {
    Node* screen = menu ? menu->GetScreen(MainMenuScreens::Message) : nullptr;
    Node* desc = screen ? screen->FindDeep("Desc") : nullptr;
    return desc && desc->Get<Text>() ? desc->Get<Text>()->text : std::string();
  }
  bool TapMessage(const std::string& button) {
    Node* screen = menu ? menu->GetScreen(MainMenuScreens::Message) : nullptr;
    Node* node = screen ? screen->FindDeep(button) : nullptr;
    return node && app.Tap(node->Path());
  }
  [[nodiscard]] std::string HomeText(const char* name) const {
    Node* home = menu ? menu->GetScreen(MainMenuScreens::MainMenu) : nullptr;
    Node* node = home ? home->FindDeep(name) : nullptr;
    return node && node->Get<Text>() ? node->Get<Text>()->text : std::string("<none>");
  }

  TestApp app;
  MainMenuController* menu = nullptr;
  GlobalGameManager* game = nullptr;
};

}  // namespace ludo
