#pragma once

#include "runtime/Behaviour.h"

namespace ludo {

// An overlay that goes away again as a player expects: a tap on its "Back" button or on the ground
// around its panel closes it. The screen's own root is the ground (a full-screen button), and its
// panel is a button of its own, so that a tap inside the panel neither closes it nor reaches what
// lies beneath.
class DismissibleScreen : public Behaviour {
 public:
  void Awake() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

 private:
  void Close();
};

}  // namespace ludo
