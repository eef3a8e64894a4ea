#pragma once

#include <string>

#include "engine/MatchDetails.h"
#include "ingame_screens/InGameScreenBehaviours.h"
#include "ingame_screens/InGameUiManager.h"
#include "platform/SoundManager.h"
#include "state/GlobalGameManager.h"
#include "runtime/Text.h"
#include "support/TestApp.h"

namespace ludo {

// A table scene with the screen manager, its top bar and pop-ups, the game state holding the
// given match, and the sound manager; started and past the opening button lock.
struct InGameUiFixture {
  explicit InGameUiFixture(MatchDetails match = {}, bool requestShowWindow = false, bool resuming = false) {
    RegisterInGameScreenBehaviours(app.registry);
    for (const char* name : {"SearchingScreen", "PlayWithFriends", "pending"}) {
      const int value = name == std::string("SearchingScreen") ? 1 : name == std::string("PlayWithFriends") ? 9
                        : name == std::string("WinnerScreen")  ? 3 : 8;
      app.templates.Add(name, R"({"size": [540, 960], "pos": [270, 480], "image": {},
        "behaviours": [{"class": "ScreenScript", "category": "InGame", "screen": )" + std::to_string(value) + "}]}");
    }
    // The game state opens the menu scene at start; here that scene is the table.
    app.templates.Add("MainMenu", R"({"name": "Table", "behaviours": ["InGameUiManager"], "children": [
      {"name": "GameHidePanel", "active": false},
      {"name": "LeaveRoom", "pos": [60, 900], "size": [80, 60], "image": {}, "button": {}},
      {"name": "DiceGlow"},
      {"name": "Balance", "text": {}},
      {"name": "WinnerText", "text": {}},
      {"name": "TopBar", "children": [
        {"name": "info", "pos": [40, 40], "size": [60, 60], "image": {}, "button": {}},
        {"name": "trophy", "pos": [110, 40], "size": [60, 60], "image": {}, "button": {}},
        {"name": "emoji", "pos": [180, 40], "size": [60, 60], "image": {}, "button": {}},
        {"name": "chat", "pos": [250, 40], "size": [60, 60], "image": {}, "button": {}},
        {"name": "settings", "pos": [320, 40], "size": [60, 60], "image": {}, "button": {}},
        {"name": "back", "pos": [390, 40], "size": [60, 60], "image": {}, "button": {}}]},
      {"name": "TrophyPopUp", "active": false, "pos": [270, 200], "scale": [2, 2], "children": [{"name": "Text", "text": {}}]},
      {"name": "InfoPopUp", "active": false, "pos": [270, 300], "children": [{"name": "Text", "text": {}}]},
      {"name": "Layers", "children": [{"name": "Layer1"}, {"name": "Layer2"}, {"name": "Layer3"}, {"name": "Layer4"}]}]})");
    game = &GlobalGameManager::Create(app.world);
    game->matchDetails = std::move(match);
    game->Request_show_window = requestShowWindow;
    game->isPreviousMatchTableFound = resuming;
    SoundManager::Create(app.world);
    app.RunFrame();
    app.RunFrame();
    ui = InGameUiManager::instance;
    app.RunFor(0.6);
    app.recorder.Clear();
  }

  [[nodiscard]] std::string Path(InGameScreens screen, const std::string& child) const {
    Node* node = ui->GetScreen(screen);
    return node ? node->Path() + "/" + child : std::string("missing");
  }
  [[nodiscard]] std::string TextOf(const std::string& path) const {
    Node* node = app.Find(path);
    return node && node->Get<Text>() ? node->Get<Text>()->text : "<none>";
  }
  [[nodiscard]] int LiveScreens(int layer) const {
    int count = 0;
    for (const auto& child : ui->GetLayer(layer)->Children()) count += child->IsDestroyed() ? 0 : 1;
    return count;
  }

  TestApp app;
  GlobalGameManager* game = nullptr;
  InGameUiManager* ui = nullptr;
};

}  // namespace ludo
