/*
 * Moves or scales a node between its resting state, recorded once on waking, and a hidden state
 * worked out from the direction. Animate replaces whatever tween is running, so show and hide may
 * follow each other at any moment.
 */
#include "menu/AnimatableObject.h"

#include "runtime/Node.h"
#include "runtime/TemplateProps.h"
#include "runtime/Tweens.h"

namespace ludo {

// An unknown direction matches none of the tests and leaves the current one in place.
void AnimatableObject::Configure(const TemplateProps& props) {
  const std::string direction = props.GetString("direction", "HIDE");
  if (direction == "LEFT") animationDirection = AnimationDirection::LEFT;
  if (direction == "RIGHT") animationDirection = AnimationDirection::RIGHT;
  if (direction == "TOP") animationDirection = AnimationDirection::TOP;
  if (direction == "BOTTOM") animationDirection = AnimationDirection::BOTTOM;
  if (direction == "SCALE") animationDirection = AnimationDirection::SCALE;
}

void AnimatableObject::Awake() {
  // Must be read before the first animation, or a displaced position would be taken for the
  // resting place.
  restPosition = GetNode().localPosition;
  restScale = GetNode().localScale;
}

Vec2 AnimatableObject::Offset() const {
  switch (animationDirection) {
    case AnimationDirection::LEFT: return {-DISTANCE, 0};
    case AnimationDirection::RIGHT: return {DISTANCE, 0};
    // y points down on screen, so "above" is negative.
    case AnimationDirection::TOP: return {0, -DISTANCE};
    case AnimationDirection::BOTTOM: return {0, DISTANCE};
    default: return {0, 0};
  }
}

void AnimatableObject::Animate(bool show) {
  Node& target = GetNode();
  // An older tween left running would fight the new one over the same position or scale.
  KillTweens(target);
  switch (animationDirection) {
    case AnimationDirection::HIDE: target.SetActive(show); return;
    case AnimationDirection::SCALE:
      if (show) {
        target.localScale = {0, 0};
        TweenScale(target, restScale, IN_SECONDS, {OUT_ANIMATION_TYPE});
      } else {
        TweenScale(target, {0, 0}, OUT_SECONDS, {IN_ANIMATION_TYPE});
      }
      return;
    default: break;
  }
  // Measured from the resting place, not the current one, so repeated calls do not drift: resting
  // at x 100, LEFT gives -900.
  const Vec2 away = restPosition + Offset();
  if (show) {
    target.localPosition = away;
    TweenMove(target, restPosition, IN_SECONDS, {OUT_ANIMATION_TYPE, 0, OVERSHOOT});
  } else {
    TweenMove(target, away, OUT_SECONDS, {IN_ANIMATION_TYPE, 0, OVERSHOOT});
  }
}

}  // namespace ludo
