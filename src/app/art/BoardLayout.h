#pragma once

#include <array>

#include "runtime/Math.h"

namespace ludo {

// Where the cells of the drawn board are, in fractions of the board picture's side (0..1, y down).
// Quadrant 0 is the bottom-left yard and play runs anticlockwise on the screen, so quadrants
// 1, 2, 3 are the bottom-right, top-right and top-left yards. Track cell k (0..51) is the cell of
// global position k + 1; cell 13 q is the start cell of quadrant q.
class BoardLayout {
 public:
  static constexpr int GRID = 15;
  static constexpr int TRACK_CELLS = 52;
  static constexpr int HOME_CELLS = 6;  // five lane cells, then the finish

  // Centres in grid units (cell (i, j) has its centre at i + 0.5, j + 0.5).
  [[nodiscard]] static Vec2 TrackCellGrid(int index);
  [[nodiscard]] static Vec2 HomeCellGrid(int quadrant, int index);
  [[nodiscard]] static Vec2 TrackCell(int index) { return TrackCellGrid(index) * (1.0f / GRID); }
  [[nodiscard]] static Vec2 HomeCell(int quadrant, int index) { return HomeCellGrid(quadrant, index) * (1.0f / GRID); }
  // The four token places inside a quadrant's yard.
  [[nodiscard]] static std::array<Vec2, 4> YardSpotsGrid(int quadrant);
  // Top-left grid corner of a quadrant's 6 x 6 yard.
  [[nodiscard]] static Vec2 YardOrigin(int quadrant);
  [[nodiscard]] static bool IsSafeTrackCell(int index) { return index % 13 == 0 || index % 13 == 8; }
  // The seat whose colour fills a quadrant: seats 1 and 3 sit in each other's quadrant.
  [[nodiscard]] static int SeatOfQuadrant(int quadrant) { return quadrant == 1 ? 3 : quadrant == 3 ? 1 : quadrant; }

  // Turns a point of quadrant 0 a quarter turn anticlockwise per quadrant around the board centre.
  [[nodiscard]] static Vec2 RotateToQuadrant(Vec2 grid, int quadrant);
};

}  // namespace ludo
