#include "runtime/Tweens.h"

#include <cmath>
#include <numbers>

#include "runtime/Graphic.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

namespace {
TweenId Start(Scheduler& scheduler, Owner owner, double duration, TweenOptions options,
              std::function<void(float)> apply) {
  TweenSpec spec;
  spec.owner = owner;
  spec.duration = duration;
  spec.delay = options.delay;
  spec.ease = options.ease;
  spec.overshoot = options.overshoot;
  spec.apply = std::move(apply);
  spec.onComplete = std::move(options.onComplete);
  return scheduler.StartTween(std::move(spec));
}
}  // namespace

TweenId TweenMove(Node& node, Vec2 to, double duration, TweenOptions options) {
  const Vec2 from = node.localPosition;
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options),
               [&node, from, to](float t) { node.localPosition = Lerp(from, to, t); });
}

TweenId TweenMoveWorld(Node& node, Vec2 to, double duration, TweenOptions options) {
  const Vec2 from = node.WorldPosition();
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options),
               [&node, from, to](float t) { node.SetWorldPosition(Lerp(from, to, t)); });
}

TweenId TweenScale(Node& node, Vec2 to, double duration, TweenOptions options) {
  const Vec2 from = node.localScale;
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options),
               [&node, from, to](float t) { node.localScale = Lerp(from, to, t); });
}

TweenId TweenRotate(Node& node, float toDegrees, double duration, TweenOptions options) {
  const float from = node.localRotation;
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options),
               [&node, from, toDegrees](float t) { node.localRotation = Lerp(from, toDegrees, t); });
}

TweenId TweenAlpha(Node& node, float to, double duration, TweenOptions options) {
  const float from = node.alpha;
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options),
               [&node, from, to](float t) { node.alpha = Lerp(from, to, t); });
}

TweenId TweenColorAlpha(Graphic& graphic, float to, double duration, TweenOptions options) {
  const float from = graphic.color.a;
  return Start(graphic.GetScheduler(), &graphic, duration, std::move(options),
               [&graphic, from, to](float t) { graphic.color.a = Lerp(from, to, t); });
}

TweenId TweenFill(Image& image, float to, double duration, TweenOptions options) {
  const float from = image.fillAmount;
  return Start(image.GetScheduler(), &image, duration, std::move(options),
               [&image, from, to](float t) { image.fillAmount = Lerp(from, to, t); });
}

TweenId TweenPunchScale(Node& node, Vec2 punch, double duration, TweenOptions options) {
  const Vec2 base = node.localScale;
  options.ease = Ease::Linear;
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options), [&node, base, punch](float t) {
    // A damped oscillation that ends exactly at the start scale.
    const float wave = std::sin(t * std::numbers::pi_v<float> * 4.0f) * (1.0f - t);
    node.localScale = base + punch * wave;
  });
}

void KillTweens(Node& node) { node.GetWorld().GetScheduler().KillTweens(&node); }

}  // namespace ludo
