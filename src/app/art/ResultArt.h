#pragma once

#include <string>
#include <vector>

#include "runtime/Math.h"
#include "runtime/Picture.h"

namespace ludo {

// The result screen's pictures: the rank medals of the finishing order and the plates behind the
// winner's row and the other rows.
class ResultArt {
 public:
  static constexpr int RANKS = 4;

  // A medal with the rank's numeral on it, gold, silver, bronze and blue for ranks 1..4;
  // named "rank/<rank>".
  [[nodiscard]] static PicturePtr RankMedal(int rank);
  // The winner's orange plate ("winner_profilebg_orange") or the others' yellow one
  // ("winner_profilebg_yellow").
  [[nodiscard]] static PicturePtr RowPlate(bool winner);

  // The strokes of a numeral 1..4 in a unit box (y down), each a polyline, for drawing with a
  // round pen.
  [[nodiscard]] static std::vector<std::vector<Vec2>> NumeralStrokes(int digit);
};

}  // namespace ludo
