#pragma once

#include <string>

#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"

namespace ludo {

// The variant chooser in front of the table selection. Named children "classic", "quick" and
// "back" are its buttons.
class ModeSelectionScript : public Behaviour {
 public:
  void Awake() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void OnClickOnButton(const std::string& eventName);

 private:
  [[nodiscard]] static const ButtonTable<ModeSelectionScript>& Buttons();
  void OnClickOnClassic() { ChooseVariant(false); }
  void OnClickOnQuick() { ChooseVariant(true); }
  void OnClickOnBack();
  void ChooseVariant(bool quick);
};

}  // namespace ludo
