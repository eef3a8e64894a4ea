/*
 * Turns taps on the screen's buttons into member calls. Awake wires the buttons to
 * OnClickOnButton, which looks the node name up in a table built once and shared by the class's
 * instances.
 */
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

const ButtonTable<MenuOptions>& MenuOptions::Buttons() {
  static const ButtonTable<MenuOptions> table{"MenuOptions", {{"back", &MenuOptions::OnClickOnBack}}};
  return table;
}

void MenuOptions::OnClickOnButton(const std::string& eventName) {
  // The tap has to be granted first; a refused one dispatches nothing.
  if (TakeButtonTap(Services())) Buttons().Dispatch(*this, eventName);
}

void MenuOptions::OnClickOnBack() {
  if (MenuShell* menu = Services().Lookup<MenuShell>()) menu->ShowScreen(MainMenuScreens::MainMenu);
}

}  // namespace ludo
