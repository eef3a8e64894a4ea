#pragma once

#include "runtime/Picture.h"

namespace ludo {

// The festive layers of a won match: light rays behind the crown, sparkles round it and paper
// confetti over the screen. All are mostly transparent, meant to lie over or under other art.
class CelebrationArt {
 public:
  static constexpr int RAYS_SIZE = 360;
  static constexpr int RAYS = 14;
  static constexpr int CONFETTI_WIDTH = 540;
  static constexpr int CONFETTI_HEIGHT = 960;
  static constexpr int SPARKLES_WIDTH = 360;
  static constexpr int SPARKLES_HEIGHT = 220;

  // Warm rays round a bright centre, fading out before the edge ("Result/Rays").
  [[nodiscard]] static PicturePtr Rays();
  // Paper strips, dots and stars scattered over a whole screen, thicker towards the top and
  // always the same ("Result/Confetti").
  [[nodiscard]] static PicturePtr Confetti();
  // Four-pointed twinkles on a ring round an empty middle, where the crown goes ("Result/Sparkles").
  [[nodiscard]] static PicturePtr Sparkles();
};

}  // namespace ludo
