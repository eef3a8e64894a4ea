/*
 * Animates node and widget properties by handing the scheduler a spec that pairs a plain function
 * with a target: an object pointer plus start and end values. The public functions capture the
 * current value as the start and choose the matching apply function, which later writes the
 * interpolated value back. Scalar properties travel in the x component of the two vectors, with y
 * left at 0.
 */
#include "runtime/Tweens.h"

#include <cmath>
#include <numbers>

#include "runtime/Graphic.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

namespace {
using Apply = void (*)(const TweenTarget&, float);

// Shared by all the starters. `options` is taken by value so that its completion callback can be
// moved into the spec.
TweenId Start(Scheduler& scheduler, Owner owner, double duration, TweenOptions options, Apply apply,
              TweenTarget target) {
  TweenSpec spec;
  spec.owner = owner;
  spec.duration = duration;
  spec.delay = options.delay;
  spec.ease = options.ease;
  spec.overshoot = options.overshoot;
  spec.apply = apply;
  spec.target = target;
  spec.onComplete = std::move(options.onComplete);
  return scheduler.StartTween(std::move(spec));
}

// The cast is unchecked, so a function using this must be paired only with a target that was
// filled from a Node.
Node& NodeOf(const TweenTarget& target) { return *static_cast<Node*>(target.object); }

void ApplyMove(const TweenTarget& target, float t) { NodeOf(target).localPosition = Lerp(target.from, target.to, t); }

void ApplyMoveWorld(const TweenTarget& target, float t) { NodeOf(target).SetWorldPosition(Lerp(target.from, target.to, t)); }

void ApplyScale(const TweenTarget& target, float t) { NodeOf(target).localScale = Lerp(target.from, target.to, t); }

void ApplyRotate(const TweenTarget& target, float t) {
  // Degrees are interpolated as plain numbers, without looking for the shorter way round: from 350
  // to 10, halfway is 180.
  NodeOf(target).localRotation = Lerp(target.from.x, target.to.x, t);
}

void ApplyAlpha(const TweenTarget& target, float t) { NodeOf(target).alpha = Lerp(target.from.x, target.to.x, t); }

void ApplyColorAlpha(const TweenTarget& target, float t) {
  // Here the object is the Graphic itself, not its node, matching what TweenColorAlpha stores.
  static_cast<Graphic*>(target.object)->color.a = Lerp(target.from.x, target.to.x, t);
}

void ApplyFill(const TweenTarget& target, float t) {
  static_cast<Image*>(target.object)->fillAmount = Lerp(target.from.x, target.to.x, t);
}

// `from` is the start scale and `to` the punch.
void ApplyPunch(const TweenTarget& target, float t) {
  // A damped oscillation that ends exactly at the start scale.
  const float wave = std::sin(t * std::numbers::pi_v<float> * 4.0f) * (1.0f - t);
  // The sine runs through two full cycles while its strength falls to zero. With start scale 1 and
  // punch 0.2, t = 0.125 gives a wave of 0.875 and a scale of 1.175; negative half-cycles dip
  // below the start.
  NodeOf(target).localScale = target.from + target.to * wave;
}
}  // namespace

TweenId TweenMove(Node& node, Vec2 to, double duration, TweenOptions options) {
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options), ApplyMove,
               {&node, node.localPosition, to});
}

// Start and end are both world positions, so the apply function must set the world position as
// well.
TweenId TweenMoveWorld(Node& node, Vec2 to, double duration, TweenOptions options) {
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options), ApplyMoveWorld,
               {&node, node.WorldPosition(), to});
}

TweenId TweenScale(Node& node, Vec2 to, double duration, TweenOptions options) {
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options), ApplyScale,
               {&node, node.localScale, to});
}

TweenId TweenRotate(Node& node, float toDegrees, double duration, TweenOptions options) {
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options), ApplyRotate,
               {&node, {node.localRotation, 0}, {toDegrees, 0}});
}

TweenId TweenAlpha(Node& node, float to, double duration, TweenOptions options) {
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options), ApplyAlpha,
               {&node, {node.alpha, 0}, {to, 0}});
}

// The widget, not its node, is the owner and supplies the scheduler.
TweenId TweenColorAlpha(Graphic& graphic, float to, double duration, TweenOptions options) {
  return Start(graphic.GetScheduler(), &graphic, duration, std::move(options), ApplyColorAlpha,
               {&graphic, {graphic.color.a, 0}, {to, 0}});
}

TweenId TweenFill(Image& image, float to, double duration, TweenOptions options) {
  return Start(image.GetScheduler(), &image, duration, std::move(options), ApplyFill,
               {&image, {image.fillAmount, 0}, {to, 0}});
}

TweenId TweenPunchScale(Node& node, Vec2 punch, double duration, TweenOptions options) {
  // Replaces the caller's ease, because the apply function shapes the motion itself and an eased t
  // would distort the wave's timing.
  options.ease = Ease::Linear;
  return Start(node.GetWorld().GetScheduler(), &node, duration, std::move(options), ApplyPunch,
               {&node, node.localScale, punch});
}

// Passes the node as the owner, whereas colour-alpha and fill tweens are started with their widget
// as owner.
void KillTweens(Node& node) { node.GetWorld().GetScheduler().KillTweens(&node); }

}  // namespace ludo
