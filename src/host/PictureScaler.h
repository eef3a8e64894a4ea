#pragma once

#include <cstdint>
#include <vector>

namespace ludo {

// Reduces RGBA pixels to a smaller size by averaging every source pixel into the one it falls in.
// Colours are weighted by their alpha, so the transparent surround of a round avatar does not
// darken its edge.
class PictureScaler {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };

  // The size a width x height picture takes at most `longSide` pixels on its long side, keeping its
  // proportions (at least one pixel each way); the same size when it is small enough already.
  [[nodiscard]] static Size Fitted(int width, int height, int longSide);
  // `rgba` holds width x height pixels, rows top to bottom; the result holds to.width x to.height.
  [[nodiscard]] static std::vector<std::uint8_t> Reduce(const std::uint8_t* rgba, int width, int height, Size to);
};

}  // namespace ludo
