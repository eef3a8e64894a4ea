#pragma once

#include <vector>

#include "runtime/Math.h"
#include "runtime/Picture.h"

namespace ludo {

// The classic cross-shaped board: four coloured yards, the 52-cell track, coloured start cells
// and home lanes, the home triangles in the centre and stars on the safe cells.
class BoardArt {
 public:
  // The board turned so that colour `bottomLeftColor` (a BoardColors value) owns quadrant 0, `side`
  // pixels square.
  [[nodiscard]] static PicturePtr Board(int bottomLeftColor, int side);
  // The dot a passing token lights on a cell; white, so that the game can tint it.
  [[nodiscard]] static PicturePtr SplashDot();
  // A five-pointed star with its centre at (cx, cy), as polygon points.
  [[nodiscard]] static std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner);
};

}  // namespace ludo
