/*
 * Switches the lock and keeps at most one delayed release pending.
 */
#include "screenkit/SceneButtonLock.h"

#include "runtime/Behaviour.h"

namespace ludo {

void SceneButtonLock::Toggle(bool isLockButtons) {
  // A release left from an earlier lock would otherwise end the new one too soon.
  owner.CancelInvoke(release);
  release = 0;
  locked = isLockButtons;
  if (!isLockButtons) return;
  release = owner.Invoke(RELEASE_SECONDS, [this] {
    release = 0;
    locked = false;
  });
}

}  // namespace ludo
