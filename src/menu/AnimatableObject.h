#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Easing.h"
#include "runtime/Math.h"

namespace ludo {

// A decorative come-in and go-out of a menu object: sliding from a side, scaling, or just
// showing and hiding.
class AnimatableObject : public Behaviour {
 public:
  enum class AnimationDirection { HIDE, LEFT, RIGHT, TOP, BOTTOM, SCALE };

  static constexpr float DISTANCE = 1000;
  static constexpr double IN_SECONDS = 0.5;
  static constexpr double OUT_SECONDS = 0.4;
  static constexpr float OVERSHOOT = 0.8f;

  // Template properties: "direction" ("HIDE", "LEFT", "RIGHT", "TOP", "BOTTOM", "SCALE").
  void Configure(const TemplateProps& props) override;
  void Awake() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // True plays the come-in to the resting place, false the way out.
  void Animate(bool show);

  AnimationDirection animationDirection = AnimationDirection::HIDE;
  // The way out uses IN_ANIMATION_TYPE and the come-in OUT_ANIMATION_TYPE.
  Ease IN_ANIMATION_TYPE = Ease::InBack;
  Ease OUT_ANIMATION_TYPE = Ease::OutBack;

 private:
  [[nodiscard]] Vec2 Offset() const;
  Vec2 restPosition;
  Vec2 restScale{1, 1};
};

}  // namespace ludo
