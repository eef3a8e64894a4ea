#pragma once

#include <string>

#include "TableTemplate.h"
#include "engine/EngineBehaviours.h"
#include "engine/EngineTemplates.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/TokenScript.h"
#include "ingame_screens/InGameScreenBehaviours.h"
#include "screenkit/ScreenKitBehaviours.h"
#include "ingame_screens/InGameUiManager.h"
#include "platform/SoundManager.h"
#include "realtime/RealtimeBehaviours.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "support/TestApp.h"

namespace ludo {

// The app as a match sees it: the game state restored from the store, a bare menu scene, and an
// in-game scene in which the board (with its match controller and computer opponent) sits under
// the in-game screen manager.
struct PracticeTable {
  explicit PracticeTable(std::string storePath = ":memory:")
      : app(std::string(LUDO_SOURCE_DIR) + "/assets/templates", std::move(storePath)) {
    RegisterScreenKitBehaviours(app.registry);
    RegisterInGameScreenBehaviours(app.registry);
    RegisterEngineTemplates(app.templates);
    RegisterEngineBehaviours(app.registry);
    // The scene names the game-server controller too; in a device mode it removes itself.
    RegisterRealtimeBehaviours(app.registry);
    RegisterEngineResources(app.resources);
    AddStandInScreens(app.templates);
    app.templates.Add("MainMenu", R"({"name": "Menu"})");
    app.templates.Add(std::string(GlobalGameManager::IN_GAME_TEMPLATE_PREFIX) + "0", TableTemplate(R"({"template": "InGame"})"));
    game = &GlobalGameManager::Create(app.world);
    SoundManager::Create(app.world);
    app.RunFrame();
    app.RunFrame();
  }

  // Signs the user in and stores it, as a login would.
  void SignIn(const std::string& userId, const std::string& userName) {
    PlayerPersonalDetails details = game->playerPersonalDetails;
    details.userId = userId;
    details.userName = userName;
    game->SetPlayerPersonalDetails(details);
  }

  // Loads the in-game scene for the match and runs past its opening (board cover, button lock).
  // Server modes get their players here, as the server's match-start data would bring them.
  void Open(MatchDetails match) {
    game->matchDetails = std::move(match);
    game->LoadScene(GameScenes::InGame);
    app.RunFrame();
    app.RunFrame();
    manager = app.Service<InGameManager>();
    ui = app.Service<InGameUiManager>();
    if (manager && !IsDeviceMode(game->matchDetails.gameMode)) manager->Init(game->matchDetails);
    app.RunFor(1.2);
  }

  [[nodiscard]] PlayerScript& Seat(int index) const { return *manager->GetAllPlayers()[static_cast<std::size_t>(index)]; }
  [[nodiscard]] TokenScript& Token(int seat, int id) const { return *Seat(seat).GetAllTokens()[static_cast<std::size_t>(id)]; }
  [[nodiscard]] std::string WinnerScreenPath(const std::string& child) const {
    Node* screen = ui ? ui->GetScreen(InGameScreens::WinnerScreen) : nullptr;
    return screen ? screen->Path() + "/" + child : std::string("missing");
  }
  [[nodiscard]] std::string TextOf(const std::string& path) const {
    Node* node = app.Find(path);
    return node && node->Get<Text>() ? node->Get<Text>()->text : "<none>";
  }

  TestApp app;
  GlobalGameManager* game = nullptr;
  InGameManager* manager = nullptr;
  InGameUiManager* ui = nullptr;
};

}  // namespace ludo
