/*
 * Gates a button tap on the menu controller's lock; without a controller the tap passes, clicks
 * and takes no lock.
 */
#include "menu/MenuButtonTap.h"

#include <spdlog/spdlog.h>

#include "menu/MainMenuController.h"
#include "platform/SoundManager.h"

namespace ludo {

bool TakeMenuButtonTap() {
  MainMenuController* menu = MainMenuController::instance;
  if (menu && menu->ISButtonLock()) {
    spdlog::debug("Button is lock");
    return false;
  }
  if (SoundManager::instance) SoundManager::instance->PlaySound(Sounds::Click);
  if (menu) menu->ToggleButtonLock(true);
  return true;
}

}  // namespace ludo
