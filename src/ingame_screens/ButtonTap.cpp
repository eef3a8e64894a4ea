/*
 * Gates a tap on the button lock of the live InGameUiManager; with none alive there is no lock to
 * test and the tap counts.
 */
#include "ingame_screens/ButtonTap.h"

#include <spdlog/spdlog.h>

#include "ingame_screens/InGameUiManager.h"
#include "platform/SoundManager.h"

namespace ludo {

bool TakeButtonTap() {
  InGameUiManager* ui = InGameUiManager::instance;
  if (ui && ui->ISButtonLock()) {
    spdlog::debug("Button is lock");
    return false;
  }
  if (SoundManager::instance) SoundManager::instance->PlaySound(Sounds::Click);
  if (ui) ui->ToggleButtonLock(true);
  return true;
}

}  // namespace ludo
