/*
 * Plays the click sound, or nothing while no SoundManager exists.
 */
#include "setup/SetupClick.h"

#include "platform/SoundManager.h"

namespace ludo {

void PlaySetupClick() {
  if (SoundManager::instance) SoundManager::instance->PlaySound(Sounds::Click);
}

}  // namespace ludo
