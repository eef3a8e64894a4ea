#pragma once

namespace ludo {

// The scene's short lock against double taps: a button handler ignores taps while it is set, and
// takes it itself; the lock lapses by itself shortly after it is taken. The scene's screen manager
// (the menu controller or the in-game screen manager) provides itself under this type.
class ButtonLock {
 public:
  virtual ~ButtonLock() = default;
  [[nodiscard]] virtual bool ISButtonLock() const = 0;
  virtual void ToggleButtonLock(bool isLockButtons) = 0;
};

}  // namespace ludo
