#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Event.h"
#include "runtime/PointerHandler.h"

namespace ludo {

// A bar whose handle shows (and sets, when dragged) a position between 0 and 1.
class Scrollbar : public Behaviour, public PointerHandler {
 public:
  bool vertical = true;
  float handleSize = 0.2f;  // fraction of the bar the handle covers
  Event<float> onValueChanged;

  [[nodiscard]] float Value() const { return value; }
  void SetValue(float newValue, bool notify = true);

  void Configure(const TemplateProps& props) override;
  [[nodiscard]] bool TakesDrag() const override { return true; }
  void OnPointerDown(Vec2 point) override;
  void OnPointerDrag(Vec2 point, Vec2 delta) override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

 private:
  float value = 0;
};

}  // namespace ludo
