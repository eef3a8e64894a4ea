#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Math.h"

namespace ludo {

// Something drawn in a node's rectangle. A graphic that is a raycast target takes taps, and so
// hides whatever lies under it from them.
class Graphic : public Behaviour {
 public:
  Color color = colors::WHITE;
  bool raycastTarget = true;

  void Configure(const TemplateProps& props) override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }
};

}  // namespace ludo
