#pragma once

#include <cstddef>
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
  // Profile pictures are files of some hundred kilobytes; more than this is no picture to show.
  static constexpr std::size_t MAX_BYTES = 4u * 1024u * 1024u;
  // Downloaded pictures are shown as avatars of at most 110 x 110 of the window's 540 x 960, so
  // twice that on a window of twice the size; a larger picture would only hold pixels nobody sees.
  static constexpr int SHOWN_SIDE = 256;

  // The whole image as RGBA, named `name`, pivot at the centre, 100 pixels per unit.
  [[nodiscard]] static PicturePtr Decode(std::string_view bytes, std::string name);
  // A downloaded picture as Decode makes it, but reduced to SHOWN_SIDE pixels on its long side when
  // it is larger, and nothing for a file over MAX_BYTES.
  [[nodiscard]] static PicturePtr DecodeDownload(std::string_view bytes, std::string name);
};

}  // namespace ludo
