#pragma once

#include <vector>

#include "runtime/Behaviour.h"
#include "runtime/Random.h"

namespace ludo {

class Image;

// A flash over the menu: every image of it turns opaque white, then each fades out over its own
// random time. The images are the Image widgets of the node's children.
class TransitionEffect : public Behaviour {
 public:
  static constexpr double HOLD_SECONDS = 0.5;
  static constexpr double MIN_FADE_SECONDS = 0.1;
  static constexpr double MAX_FADE_SECONDS = 1;
  static constexpr double SETTLE_SECONDS = 1;

  static TransitionEffect* instance;

  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // Nothing while a transition runs.
  void ShowAnimation();

  std::vector<Image*> childTransforms;
  bool isShowingAnimation = false;

 private:
  Task Play();
  Random random;
};

}  // namespace ludo
