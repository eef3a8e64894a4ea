#pragma once

#include "runtime/Behaviour.h"

namespace ludo {

// Routes a press on the board to the token under it, while no in-game screen stands in the way.
class ClickDetector : public Behaviour {
 public:
  void Update() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }
};

}  // namespace ludo
