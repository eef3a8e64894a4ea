/*
 * Records whether the quick or the classic variant was chosen and moves on to the colour selection
 * screen. Button taps arrive as event names, pass the tap lock in OnClickOnButton and are sent by
 * the table to a handler. Both variant handlers end in ChooseVariant, while back returns to the
 * main menu.
 */
#include "setup/ModeSelectionScript.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/MenuShell.h"
#include "screenkit/ButtonTap.h"
#include "screenkit/ButtonWiring.h"
#include "runtime/Button.h"
#include "runtime/Node.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

void ModeSelectionScript::Awake() {
  WireButtons(*this, GetNode(), {{"classic", "classic"}, {"quick", "quick"}, {"back", "back"}},
              [this](const std::string& eventName) { OnClickOnButton(eventName); });
}

const ButtonTable<ModeSelectionScript>& ModeSelectionScript::Buttons() {
  static const ButtonTable<ModeSelectionScript> table{"ModeSelectionScript",
                                                      {{"classic", &ModeSelectionScript::OnClickOnClassic},
                                                       {"quick", &ModeSelectionScript::OnClickOnQuick},
                                                       {"back", &ModeSelectionScript::OnClickOnBack}}};
  return table;
}

void ModeSelectionScript::OnClickOnButton(const std::string& eventName) {
  // The lock is taken once for the whole dispatch, so a second quick tap cannot open another
  // screen.
  if (TakeButtonTap(Services())) Buttons().Dispatch(*this, eventName);
}

void ModeSelectionScript::ChooseVariant(bool quick) {
  // Written straight into the game state's own details, before the next screen is shown, because
  // the table selection reads the flag from there when it starts. Without a game state the screen
  // still changes, but the variant is not kept.
  if (GameState* game = Services().Lookup<GameState>()) game->GetMatchDetails().isQuickMode = quick;
  if (MenuShell* menu = Services().Lookup<MenuShell>()) menu->ShowScreen(MainMenuScreens::ColorSelection);
}

void ModeSelectionScript::OnClickOnBack() {
  if (MenuShell* menu = Services().Lookup<MenuShell>()) menu->ShowScreen(MainMenuScreens::MainMenu);
}

}  // namespace ludo
