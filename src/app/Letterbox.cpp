/*
 * Scales a logical screen to fit a window, centred and undistorted, and maps window points back.
 */
#include "app/Letterbox.h"

#include <algorithm>

namespace ludo {

Letterbox Letterbox::Fit(float windowWidth, float windowHeight, float logicalWidth, float logicalHeight) {
  if (windowWidth <= 0 || windowHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return {};
  Letterbox box;
  // A 1000x600 window with a 400x300 screen gives scale 2 and offset (100, 0).
  box.scale = std::min(windowWidth / logicalWidth, windowHeight / logicalHeight);
  box.offset = {(windowWidth - logicalWidth * box.scale) / 2, (windowHeight - logicalHeight * box.scale) / 2};
  return box;
}

Vec2 Letterbox::ToLogical(Vec2 window) const {
  if (scale <= 0) return window;
  return (window - offset) * (1 / scale);
}

}  // namespace ludo
