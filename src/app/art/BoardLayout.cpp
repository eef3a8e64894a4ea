#include "app/art/BoardLayout.h"

namespace ludo {

namespace {
// Quadrant 0's thirteen track cells as grid cells: up the bottom arm, along the left arm, round its end.
constexpr std::array<Vec2, 13> QUADRANT_ZERO_TRACK{{{6, 13}, {6, 12}, {6, 11}, {6, 10}, {6, 9}, {5, 8}, {4, 8},
                                                   {3, 8}, {2, 8}, {1, 8}, {0, 8}, {0, 7}, {0, 6}}};
constexpr std::array<Vec2, BoardLayout::HOME_CELLS> QUADRANT_ZERO_HOME{
    {{7, 13}, {7, 12}, {7, 11}, {7, 10}, {7, 9}, {7, 8}}};
constexpr Vec2 HALF_CELL{0.5f, 0.5f};
}  // namespace

Vec2 BoardLayout::RotateToQuadrant(Vec2 grid, int quadrant) {
  constexpr float CENTER = GRID / 2.0f;
  Vec2 p = grid;
  for (int i = 0; i < ((quadrant % 4) + 4) % 4; ++i) p = {CENTER - (p.y - CENTER), CENTER + (p.x - CENTER)};
  return p;
}

Vec2 BoardLayout::TrackCellGrid(int index) {
  const int wrapped = ((index % TRACK_CELLS) + TRACK_CELLS) % TRACK_CELLS;
  return RotateToQuadrant(QUADRANT_ZERO_TRACK[wrapped % 13] + HALF_CELL, wrapped / 13);
}

Vec2 BoardLayout::HomeCellGrid(int quadrant, int index) {
  const int clamped = index < 0 ? 0 : index >= HOME_CELLS ? HOME_CELLS - 1 : index;
  return RotateToQuadrant(QUADRANT_ZERO_HOME[clamped] + HALF_CELL, quadrant);
}

Vec2 BoardLayout::YardOrigin(int quadrant) {
  constexpr std::array<Vec2, 4> ORIGINS{{{0, 9}, {0, 0}, {9, 0}, {9, 9}}};
  return ORIGINS[((quadrant % 4) + 4) % 4];
}

std::array<Vec2, 4> BoardLayout::YardSpotsGrid(int quadrant) {
  const Vec2 o = YardOrigin(quadrant);
  return {{{o.x + 2, o.y + 2}, {o.x + 4, o.y + 2}, {o.x + 2, o.y + 4}, {o.x + 4, o.y + 4}}};
}

}  // namespace ludo
