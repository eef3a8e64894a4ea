#include "runtime/Easing.h"

#include <algorithm>
#include <tweeny/easing.h>

namespace ludo {

float Evaluate(Ease ease, float t, float overshoot) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutBack: {
      // tweeny's back curves use the standard overshoot only, so the parameterised form is here.
      float u = t - 1.0f;
      return 1.0f + u * u * ((overshoot + 1.0f) * u + overshoot);
    }
    case Ease::InBack:
      return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Ease::OutQuad:
      return tweeny::easing::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InQuad:
      return tweeny::easing::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad:
      return tweeny::easing::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
      return tweeny::easing::cubicOut.run(t, 0.0f, 1.0f);
  }
  return t;
}

}  // namespace ludo
