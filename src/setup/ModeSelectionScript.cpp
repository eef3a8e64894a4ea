#include "setup/ModeSelectionScript.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/MenuShell.h"
#include "screenkit/ButtonTap.h"
#include "runtime/Button.h"
#include "runtime/Node.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

void ModeSelectionScript::Awake() {
  for (const char* eventName : {"classic", "quick", "back"}) {
    Node* found = GetNode().Find(eventName);
    if (Button* button = found ? found->Get<Button>() : nullptr)
      Listen(button->onClick, [this, eventName] { OnClickOnButton(eventName); });
  }
}

void ModeSelectionScript::OnClickOnButton(const std::string& eventName) {
  if (!TakeButtonTap(Services())) return;
  MenuShell* menu = Services().Lookup<MenuShell>();
  GameState* game = Services().Lookup<GameState>();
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
