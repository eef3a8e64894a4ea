#pragma once

#include <functional>

#include "runtime/Easing.h"
#include "runtime/Math.h"
#include "runtime/Scheduler.h"

namespace ludo {

class Graphic;
class Image;
class Node;

struct TweenOptions {
  Ease ease = Ease::Linear;
  double delay = 0;
  float overshoot = DEFAULT_OVERSHOOT;
  std::function<void()> onComplete;
};

// Tweens of a node's properties, owned by the node (or the widget) so that they end with it.
// Each starts from the property's value when the tween is created.
TweenId TweenMove(Node& node, Vec2 to, double duration, TweenOptions options = {});
TweenId TweenMoveWorld(Node& node, Vec2 to, double duration, TweenOptions options = {});
TweenId TweenScale(Node& node, Vec2 to, double duration, TweenOptions options = {});
TweenId TweenRotate(Node& node, float toDegrees, double duration, TweenOptions options = {});
TweenId TweenAlpha(Node& node, float to, double duration, TweenOptions options = {});
TweenId TweenColorAlpha(Graphic& graphic, float to, double duration, TweenOptions options = {});
TweenId TweenFill(Image& image, float to, double duration, TweenOptions options = {});
// Scales up by `punch` and springs back to the start scale, like a punch effect.
TweenId TweenPunchScale(Node& node, Vec2 punch, double duration, TweenOptions options = {});
void KillTweens(Node& node);

}  // namespace ludo
