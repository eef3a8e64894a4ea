#pragma once

#include "runtime/Behaviour.h"

namespace ludo {

class ButtonLock;
class InGameShell;
class MenuShell;

// Turns the device back key (escape on the desktop) into a screen change, in both scenes: on the
// screen that the scene's controller reports as the one to go back from.
class BackButtonHandller : public Behaviour {
 public:
  static constexpr const char* EXIT_QUESTION = "Are you sure you want to exit?";

  void Update() override;
  // Only a key press can make it act, and a press wakes the frame anyway.
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

 private:
  void OnBackInGame(InGameShell& ui, ButtonLock& lock);
  void OnBackInMenu(MenuShell& menu, ButtonLock& lock);
};

}  // namespace ludo
