#pragma once

#include "runtime/Behaviour.h"

namespace ludo {

// The keyboard on the registration screen: Enter submits the form shown, and digit keys and
// Backspace go to the OTP keypad as its own keys would. Only while nothing
// (a message, the loading screen) lies over the registration screen.
class RegistrationKeys : public Behaviour {
 public:
  void Update() override;
  // Only a key press can make it act, and a press wakes the frame anyway.
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

 private:
  // No screen is open in a layer above the registration screen's own.
  [[nodiscard]] bool IsOnTop() const;
};

}  // namespace ludo
