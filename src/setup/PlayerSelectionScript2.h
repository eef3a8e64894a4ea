#pragma once

#include "runtime/Behaviour.h"

namespace ludo {

// The quick-start presentation of the practice setup: as soon as it opens it starts a practice
// match of two players with the user on blue.
class PlayerSelectionScript2 : public Behaviour {
 public:
  void Start() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }
};

}  // namespace ludo
