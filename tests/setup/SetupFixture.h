#pragma once

#include <string>

#include "app/GameParts.h"
#include "engine/InGameManager.h"
#include "menu/MainMenuController.h"
#include "runtime/Button.h"
#include "runtime/InputField.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "support/TestApp.h"

namespace ludo {

// The whole program started as a player starts it, past the splash, with nobody signed in and the
// room list answered by `rooms` (when given); tests then open the setup screens through the menu.
struct SetupFixture {
  explicit SetupFixture(const std::string& rooms = "") {
    if (!rooms.empty()) app.http.AnswerAfter("/getRoomDetails", 0, 200, rooms);
    RegisterGameParts(app.registry, app.resources, app.templates);
    StartGame(app.world);
    app.RunFor(3);
    game = app.Service<GlobalGameManager>();
    menu = app.Service<MainMenuController>();
  }

  // Opens a setup screen the way the home screen does, and waits out the button lock it takes.
  void Open(MainMenuScreens screen, GameMode mode, bool timer = false, bool fourPlayers = false) {
    game->matchDetails.gameMode = mode;
    game->istimer_game = timer;
    game->noplayer = fourPlayers;
    menu->ShowScreen(screen);
    app.RunFor(0.7);
    opened = screen;
  }

  [[nodiscard]] std::string Path(const std::string& child) const {
    Node* screen = menu ? menu->GetScreen(opened) : nullptr;
    return screen ? screen->Path() + "/" + child : std::string("no screen");
  }
  // Taps a control of the open screen and lets the tap's lock lapse.
  bool Tap(const std::string& child) {
    const bool reached = app.Tap(Path(child));
    app.RunFor(0.6);
    return reached;
  }
  [[nodiscard]] std::string TextOf(const std::string& child) const {
    Node* node = app.Find(Path(child));
    return node && node->Get<Text>() ? node->Get<Text>()->text : "<none>";
  }
  [[nodiscard]] bool Shown(const std::string& child) const {
    Node* node = app.Find(Path(child));
    return node && node->ActiveInHierarchy();
  }
  [[nodiscard]] std::string FieldText(const std::string& child) const {
    Node* node = app.Find(Path(child));
    return node && node->Get<InputField>() ? node->Get<InputField>()->GetText() : "<none>";
  }
  // The text of the message pop-up, or "" when none is open.
  [[nodiscard]] std::string MessageText() const {
    Node* message = menu ? menu->GetScreen(MainMenuScreens::Message) : nullptr;
    Node* desc = message ? message->Find("Desc") : nullptr;
    return desc && desc->Get<Text>() ? desc->Get<Text>()->text : "";
  }
  // Runs until the in-game scene has started its match; false when it never does.
  bool MatchStarted() {
    return app.RunUntil([&] { return game->GetSceneName() == GameScenes::InGame && app.Service<InGameManager>(); }, 5);
  }

  TestApp app;
  GlobalGameManager* game = nullptr;
  MainMenuController* menu = nullptr;
  MainMenuScreens opened = MainMenuScreens::MainMenu;
};

}  // namespace ludo
