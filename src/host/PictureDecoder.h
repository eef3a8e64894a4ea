#pragma once

#include <string>
#include <string_view>

#include "runtime/Picture.h"

namespace ludo {

// Turns downloaded PNG or JPEG bytes into a picture. The bytes come from the network, so anything
// that is not a sane PNG or JPEG yields nullptr rather than a crash or a giant allocation.
class PictureDecoder {
 public:
  // Larger pictures are refused before their pixels are decoded: a few hundred compressed bytes
  // can claim gigabytes of pixels.
  static constexpr int MAX_SIDE = 8192;
  static constexpr long long MAX_PIXELS = 4096LL * 4096LL;

  // The whole image as RGBA, named `name`, pivot at the centre, 100 pixels per unit.
  [[nodiscard]] static PicturePtr Decode(std::string_view bytes, std::string name);
};

}  // namespace ludo
