#pragma once

#include "runtime/Math.h"

namespace ludo {

// Fits the logical portrait screen into a window of another shape: uniform scale, centred, with
// bars on the two sides that are too long. Maps both ways between logical and window pixels.
struct Letterbox {
  float scale = 1;
  Vec2 offset;  // window pixels of the logical origin

  static Letterbox Fit(float windowWidth, float windowHeight, float logicalWidth, float logicalHeight);

  [[nodiscard]] Vec2 ToWindow(Vec2 logical) const { return offset + logical * scale; }
  [[nodiscard]] Vec2 ToLogical(Vec2 window) const;
};

}  // namespace ludo
