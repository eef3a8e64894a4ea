#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Event.h"
#include "runtime/PointerHandler.h"

namespace ludo {

// An on/off switch. Toggles with the same non-empty group under the same parent are exclusive:
// turning one on turns the others off, and the one that is on cannot be tapped off.
class Toggle : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;
  std::string group;
  Event<bool> onValueChanged;

  [[nodiscard]] bool IsOn() const { return isOn; }
  void SetIsOn(bool value, bool notify = true);

  void Configure(const TemplateProps& props) override;
  void OnPointerClick() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

 private:
  bool isOn = false;
};

}  // namespace ludo
