#pragma once

#include "runtime/Math.h"

namespace ludo {

// Implemented by widgets that take taps. The world sends a press to the handler nearest to the
// topmost hit graphic, and a click when the release lands on the same handler.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(Vec2 /*point*/) {}
  virtual void OnPointerDrag(Vec2 /*point*/, Vec2 /*delta*/) {}
  virtual void OnPointerUp(Vec2 /*point*/) {}
  virtual void OnPointerClick() {}
  // A handler that scrolls takes a drag away from the widget that was pressed inside it.
  [[nodiscard]] virtual bool TakesDrag() const { return false; }
};

}  // namespace ludo
