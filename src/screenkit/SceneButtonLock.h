#pragma once

#include "runtime/Scheduler.h"

namespace ludo {

class Behaviour;

// The lock of a scene's buttons against double taps, as both scenes' screen managers keep it: any
// lock lapses by itself RELEASE_SECONDS after it is taken, and taking it again starts that time
// anew. The release is a delayed call of the owning manager, so it ends with it.
class SceneButtonLock {
 public:
  static constexpr double RELEASE_SECONDS = 0.5;

  explicit SceneButtonLock(Behaviour& lockOwner) : owner(lockOwner) {}

  void Toggle(bool isLockButtons);
  [[nodiscard]] bool IsLocked() const { return locked; }

 private:
  Behaviour& owner;
  bool locked = false;
  CallId release = 0;
};

}  // namespace ludo
