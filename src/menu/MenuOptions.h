#pragma once

#include <string>

#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"

namespace ludo {

// The controller of a screen whose only button is "back" (to the home screen). Every button
// below it sends its node name as the event.
class MenuOptions : public Behaviour {
 public:
  void Awake() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }
  void OnClickOnButton(const std::string& eventName);

 private:
  [[nodiscard]] static const ButtonTable<MenuOptions>& Buttons();
  void OnClickOnBack();
};

}  // namespace ludo
