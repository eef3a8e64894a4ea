/*
 * Gates button taps through a shared lock and plays their click; without a lock service every tap
 * is accepted.
 */
#include "screenkit/ButtonTap.h"

#include <spdlog/spdlog.h>

#include "contracts/ButtonLock.h"
#include "contracts/SoundPlayer.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

void PlayClick(const ServiceRegistry& services) {
  if (SoundPlayer* sound = services.Lookup<SoundPlayer>()) sound->PlaySound(Sounds::Click);
}

bool TakeButtonTap(const ServiceRegistry& services, LockedTap locked) {
  if (locked == LockedTap::Clicks) PlayClick(services);
  ButtonLock* lock = services.Lookup<ButtonLock>();
  if (lock && lock->ISButtonLock()) {
    spdlog::debug("Button is lock");
    return false;
  }
  if (locked == LockedTap::Silent) PlayClick(services);
  // Nothing here releases the lock, so the action behind the tap has to see that it is released.
  if (lock) lock->ToggleButtonLock(true);
  return true;
}

}  // namespace ludo
