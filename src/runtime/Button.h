#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Event.h"
#include "runtime/PointerHandler.h"

namespace ludo {

// A tappable widget; its node needs a graphic that is a raycast target for taps to find it.
class Button : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;
  Event<> onClick;

  void Configure(const TemplateProps& props) override;
  void OnPointerClick() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }
  [[nodiscard]] bool IsPressed() const { return pressed; }
  void OnPointerDown(Vec2 point) override;
  void OnPointerUp(Vec2 point) override;

 private:
  bool pressed = false;
};

}  // namespace ludo
