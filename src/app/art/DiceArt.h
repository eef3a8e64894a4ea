#pragma once

#include "runtime/Picture.h"

namespace ludo {

// Die faces and the tumbling frames of a roll, tinted per seat colour.
class DiceArt {
 public:
  static constexpr int SIZE = 96;
  static constexpr int ANIMATION_FRAMES = 8;

  // face 1..6, white; named by the face's DiceNumber (face - 1) so that name order is face order.
  [[nodiscard]] static PicturePtr Face(int face);
  // Frame 0..ANIMATION_FRAMES-1 of a roll in a seat colour (BoardColors value).
  [[nodiscard]] static PicturePtr AnimationFrame(int color, int frame);
};

}  // namespace ludo
