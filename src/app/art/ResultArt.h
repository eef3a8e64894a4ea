#pragma once

#include <string>
#include <vector>

#include "runtime/Math.h"
#include "runtime/Picture.h"

namespace ludo {

// The result screen's pictures: its panel and header ribbon, the rank medals of the finishing
// order, the plates behind the rows and counts, and the frame round a photo.
class ResultArt {
 public:
  static constexpr int RANKS = 4;

  // A medal with the rank's numeral on it, gold, silver, bronze and blue for ranks 1..4;
  // named "rank/<rank>".
  [[nodiscard]] static PicturePtr RankMedal(int rank);
  // The winner's orange plate ("winner_profilebg_orange") or the others' yellow one
  // ("winner_profilebg_yellow").
  [[nodiscard]] static PicturePtr RowPlate(bool winner);

  // The same medal without a numeral, for a rank written over it ("Result/RankBadge/<rank>").
  [[nodiscard]] static PicturePtr RankBadge(int rank);
  // A row plate of the panel layout's finishing order, orange for first place and cream for the
  // others ("Result/Row/First", "Result/Row/Other").
  [[nodiscard]] static PicturePtr PanelRow(bool first);
  // The screen's board: a gold rim round a cream body with an inset line ("Result/Panel").
  [[nodiscard]] static PicturePtr Panel();
  // The header ribbon with folded tails, red and gold for a win and blue for a loss
  // ("Result/Ribbon/Win", "Result/Ribbon/Lose"); the band's middle lies 12 pixels above the
  // picture's centre, where a heading goes.
  [[nodiscard]] static PicturePtr Ribbon(bool won);
  // The gold frame round a player's photo ("Result/AvatarRing").
  [[nodiscard]] static PicturePtr AvatarRing();
  // Sunken plates behind the win and loss counts ("Result/StatPlate") and the tournament's
  // message ("Result/MessagePlate").
  [[nodiscard]] static PicturePtr StatPlate();
  [[nodiscard]] static PicturePtr MessagePlate();

  // The strokes of a numeral 1..4 in a unit box (y down), each a polyline, for drawing with a
  // round pen.
  [[nodiscard]] static std::vector<std::vector<Vec2>> NumeralStrokes(int digit);
};

}  // namespace ludo
