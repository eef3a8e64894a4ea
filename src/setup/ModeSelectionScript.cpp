#include "setup/ModeSelectionScript.h"

#include <spdlog/spdlog.h>

#include "menu/MainMenuController.h"
#include "menu/MenuButtonTap.h"
#include "runtime/Button.h"
#include "runtime/Node.h"
#include "state/GlobalGameManager.h"

namespace ludo {

void ModeSelectionScript::Awake() {
  for (const char* eventName : {"classic", "quick", "back"}) {
    Node* found = GetNode().Find(eventName);
    if (Button* button = found ? found->Get<Button>() : nullptr)
      button->onClick.Subscribe([this, eventName] { OnClickOnButton(eventName); });
  }
}

void ModeSelectionScript::OnClickOnButton(const std::string& eventName) {
  if (!TakeMenuButtonTap()) return;
  MainMenuController* menu = MainMenuController::instance;
  GlobalGameManager* game = GlobalGameManager::instance;
  if (eventName == "classic" || eventName == "quick") {
    if (game) game->GetMatchDetails().isQuickMode = eventName == "quick";
    if (menu) menu->ShowScreen(MainMenuScreens::ColorSelection);
  } else if (eventName == "back") {
    if (menu) menu->ShowScreen(MainMenuScreens::MainMenu);
  } else {
    spdlog::info("UnHandlled Event found in ModeSelectionScript = {}", eventName);
  }
}

}  // namespace ludo
