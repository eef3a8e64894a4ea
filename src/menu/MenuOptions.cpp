#include "menu/MenuOptions.h"

#include <spdlog/spdlog.h>

#include "contracts/MenuShell.h"
#include "screenkit/ButtonTap.h"
#include "screenkit/ButtonWiring.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

void MenuOptions::Awake() {
  BindButtonsByName(*this, GetNode(), [this](const std::string& eventName) { OnClickOnButton(eventName); });
}

void MenuOptions::OnClickOnButton(const std::string& eventName) {
  if (!TakeButtonTap(Services())) return;
  MenuShell* menu = Services().Lookup<MenuShell>();
  if (eventName == "back" && menu) {
    menu->ShowScreen(MainMenuScreens::MainMenu);
  } else {
    spdlog::info("MenuOptions: unhandled event '{}'", eventName);
  }
}

}  // namespace ludo
