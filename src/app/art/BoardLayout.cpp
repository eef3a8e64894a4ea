#include "app/art/BoardLayout.h"

namespace ludo {

namespace {
// Quadrant 0's thirteen track cells as grid cells: along the left arm towards the centre, down the
// bottom arm and across its end, the cells the match walks its tokens on.
constexpr std::array<Vec2, 13> QUADRANT_ZERO_TRACK{{{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 9}, {6, 10},
                                                   {6, 11}, {6, 12}, {6, 13}, {6, 14}, {7, 14}, {8, 14}}};
constexpr std::array<Vec2, BoardLayout::HOME_CELLS> QUADRANT_ZERO_HOME{
    {{1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}}};
constexpr Vec2 HALF_CELL{0.5f, 0.5f};
}  // namespace

Vec2 BoardLayout::RotateToQuadrant(Vec2 grid, int quadrant) {
  constexpr float CENTER = GRID / 2.0f;
  Vec2 p = grid;
  for (int i = 0; i < ((quadrant % 4) + 4) % 4; ++i) p = {CENTER + (p.y - CENTER), CENTER - (p.x - CENTER)};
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
  constexpr std::array<Vec2, 4> ORIGINS{{{0, 9}, {9, 9}, {9, 0}, {0, 0}}};
  return ORIGINS[((quadrant % 4) + 4) % 4];
}

std::array<Vec2, 4> BoardLayout::YardSpotsGrid(int quadrant) {
  const Vec2 o = YardOrigin(quadrant);
  return {{{o.x + 2, o.y + 2}, {o.x + 4, o.y + 2}, {o.x + 2, o.y + 4}, {o.x + 4, o.y + 4}}};
}

}  // namespace ludo
