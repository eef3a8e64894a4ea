#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Random.h"

namespace ludo {

class Node;

// Makes decorative objects of the menu blink on and off at random intervals, for as long as the
// menu lives.
class MainMenuAnimationManager : public Behaviour {
 public:
  static constexpr double MIN_ON_SECONDS = 2;
  static constexpr double MAX_ON_SECONDS = 4;
  static constexpr double MIN_OFF_SECONDS = 2;
  static constexpr double MAX_OFF_SECONDS = 5;

  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // From the end of this frame on: shown for 2 to 4 seconds, hidden for 2 to 5, again and again.
  void WaitAndAnimateScreen(Node& object);

 private:
  Task Blink(Node* object);
  Random random;
};

}  // namespace ludo
