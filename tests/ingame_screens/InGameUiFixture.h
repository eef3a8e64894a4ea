#pragma once

#include <string>

#include "TableTemplate.h"
#include "contracts/MatchDetails.h"
#include "ingame_screens/InGameScreenBehaviours.h"
#include "screenkit/ScreenKitBehaviours.h"
#include "ingame_screens/InGameUiManager.h"
#include "platform/SoundManager.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "support/TestApp.h"

namespace ludo {

// A table scene with the screen manager, its top bar and pop-ups, the game state holding the
// given match, and the sound manager; started and past the opening button lock.
struct InGameUiFixture {
  explicit InGameUiFixture(MatchDetails match = {}, bool requestShowWindow = false, bool resuming = false) {
    RegisterScreenKitBehaviours(app.registry);
    RegisterInGameScreenBehaviours(app.registry);
    AddStandInScreens(app.templates);
    // The game state opens the menu scene at start; here that scene is the table.
    app.templates.Add("MainMenu", TableTemplate());
    game = &GlobalGameManager::Create(app.world);
    game->matchDetails = std::move(match);
    game->Request_show_window = requestShowWindow;
    game->isPreviousMatchTableFound = resuming;
    SoundManager::Create(app.world);
    app.RunFrame();
    app.RunFrame();
    ui = app.Service<InGameUiManager>();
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
