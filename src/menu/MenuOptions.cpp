#include "menu/MenuOptions.h"

#include <spdlog/spdlog.h>

#include "menu/MainMenuController.h"
#include "menu/MenuButtonTap.h"
#include "menu/MenuButtons.h"

namespace ludo {

void MenuOptions::Awake() {
  BindButtonsByName(GetNode(), [this](const std::string& eventName) { OnClickOnButton(eventName); });
}

void MenuOptions::OnClickOnButton(const std::string& eventName) {
  if (!TakeMenuButtonTap()) return;
  if (eventName == "back" && MainMenuController::instance) {
    MainMenuController::instance->ShowScreen(MainMenuScreens::MainMenu);
  } else {
    spdlog::info("MenuOptions: unhandled event '{}'", eventName);
  }
}

}  // namespace ludo
