/*
 * Plays a white flash over the child images collected in Awake. ShowAnimation starts Play unless
 * the flag says one is running.
 */
#include "menu/TransitionEffect.h"

#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/Tweens.h"

namespace ludo {

TransitionEffect* TransitionEffect::instance = nullptr;

void TransitionEffect::Awake() {
  instance = this;
  for (const auto& child : GetNode().Children())
    if (Image* image = child->Get<Image>()) childTransforms.push_back(image);
}

void TransitionEffect::OnDestroy() {
  // A later instance may have taken the pointer already, and then it must stay.
  if (instance == this) instance = nullptr;
}

void TransitionEffect::ShowAnimation() {
  if (isShowingAnimation) return;
  StartTask(Play());
}

Task TransitionEffect::Play() {
  isShowingAnimation = true;
  for (Image* image : childTransforms) image->color = colors::WHITE;
  co_await WaitForSeconds(HOLD_SECONDS);
  for (Image* image : childTransforms)
    TweenColorAlpha(*image, 0, random.Uniform(MIN_FADE_SECONDS, MAX_FADE_SECONDS));
  // The longest fade takes 1 second, as long as this wait, so the flag holds through it.
  co_await WaitForSeconds(SETTLE_SECONDS);
  isShowingAnimation = false;
}

}  // namespace ludo
