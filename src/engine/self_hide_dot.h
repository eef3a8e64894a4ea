#pragma once

#include "runtime/Behaviour.h"

namespace ludo {

// A decoration that hides its own node a moment after each time it is shown: the dots a moving
// token lights along its path fade out behind it instead of staying on the board.
class self_hide_dot : public Behaviour {
 public:
  static constexpr double HIDE_AFTER_SECONDS = 0.75;

  void OnEnable() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

 private:
  CallId hideCall = 0;
};

}  // namespace ludo
