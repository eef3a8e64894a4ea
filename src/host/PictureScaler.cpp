/*
 * Shrinks pictures in two steps: Fitted() picks the target size and Reduce() averages a block of
 * source pixels into each target pixel. Reduce() expects a target no larger than the source on
 * either side, which Fitted() guarantees for sides of at least one pixel.
 */
#include "host/PictureScaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ludo {

PictureScaler::Size PictureScaler::Fitted(int width, int height, int longSide) {
  const int longest = std::max(width, height);
  if (longest <= longSide || longSide <= 0) return {width, height};
  const double scale = static_cast<double>(longSide) / longest;
  // 1000 x 600 at 256 gives 256 x 154 (153.6 rounded). For 5000 x 3 the short side would round to
  // 0, so it is held at 1.
  return {std::max(1, static_cast<int>(std::lround(width * scale))),
          std::max(1, static_cast<int>(std::lround(height * scale)))};
}

std::vector<std::uint8_t> PictureScaler::Reduce(const std::uint8_t* rgba, int width, int height, Size to) {
  // Starts zeroed, which the skipped pixels below rely on.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(to.width) * static_cast<std::size_t>(to.height) * 4);
  const auto w = static_cast<std::size_t>(width);
  for (int oy = 0; oy < to.height; ++oy) {
    // Source rows [y0, y1) land on output row oy; every row lands on exactly one.
    const auto y0 = static_cast<std::size_t>(static_cast<long long>(oy) * height / to.height);
    const auto y1 = static_cast<std::size_t>(static_cast<long long>(oy + 1) * height / to.height);
    for (int ox = 0; ox < to.width; ++ox) {
      const auto x0 = static_cast<std::size_t>(static_cast<long long>(ox) * width / to.width);
      // The end is computed as the next pixel's start, so blocks neither overlap nor leave gaps: 5
      // columns reduced to 2 split into [0, 2) and [2, 5).
      const auto x1 = static_cast<std::size_t>(static_cast<long long>(ox + 1) * width / to.width);
      // 64 bits, because a pixel adds up to 255 * 255 and a 32-bit sum would overflow after about
      // 66,000 of them.
      std::uint64_t red = 0;
      std::uint64_t green = 0;
      std::uint64_t blue = 0;
      std::uint64_t alpha = 0;
      for (std::size_t y = y0; y < y1; ++y) {
        const std::uint8_t* pixel = rgba + (y * w + x0) * 4;
        for (std::size_t x = x0; x < x1; ++x, pixel += 4) {
          red += std::uint64_t{pixel[0]} * pixel[3];
          green += std::uint64_t{pixel[1]} * pixel[3];
          blue += std::uint64_t{pixel[2]} * pixel[3];
          alpha += pixel[3];
        }
      }
      const std::uint64_t count = (y1 - y0) * (x1 - x0);
      std::uint8_t* target = &out[(static_cast<std::size_t>(oy) * static_cast<std::size_t>(to.width) +
                                   static_cast<std::size_t>(ox)) * 4];
      if (count == 0 || alpha == 0) continue;  // fully transparent stays transparent black
      // Dividing by the alpha sum undoes the weighting, and adding half the divisor rounds to
      // nearest. An opaque red of 200 beside a transparent pixel stays (51000 + 127) / 255 = 200,
      // while alpha becomes (255 + 1) / 2 = 128.
      target[0] = static_cast<std::uint8_t>((red + alpha / 2) / alpha);
      target[1] = static_cast<std::uint8_t>((green + alpha / 2) / alpha);
      target[2] = static_cast<std::uint8_t>((blue + alpha / 2) / alpha);
      target[3] = static_cast<std::uint8_t>((alpha + count / 2) / count);
    }
  }
  return out;
}

}  // namespace ludo
