/*
 * Draws the game board and the small dot that lights up a cell. Positions come from BoardLayout in
 * grid units and are multiplied by the cell size in pixels, so one set of proportions serves each
 * picture size. Colours go through QuadrantColor, which turns the board's colours while the
 * geometry stays put. The board is painted in layers, from the yards through the track and home
 * lanes to the centre, and later layers rely on covering earlier ones.
 */
#include "app/art/BoardArt.h"

#include <cmath>
#include <numbers>
#include <string>

#include "app/art/BoardLayout.h"
#include "app/art/Canvas.h"
#include "app/art/Palette.h"

namespace ludo {

namespace {
// Seats and quadrants are numbered in opposite directions, hence the mapping before the sum: with
// colour 1 at the bottom left, quadrant 1 holds seat 3 and gets colour (1 + 3) % 4 = 0. The colour
// must not be negative, which Board sees to.
Color QuadrantColor(int bottomLeftColor, int quadrant) {
  return palette::SEAT_COLORS[(bottomLeftColor + BoardLayout::SeatOfQuadrant(quadrant)) % 4];
}

void DrawCell(Canvas& canvas, Vec2 gridCenter, float cell, Color fill) {
  // The grid gives cell centres, so half a cell is taken off to reach the corner: centre 1.5 with
  // 40-pixel cells starts at x 40.
  const float x = (gridCenter.x - 0.5f) * cell;
  const float y = (gridCenter.y - 0.5f) * cell;
  canvas.FillRect(x, y, cell, cell, Canvas::Solid(palette::CELL_LINE));
  canvas.FillRect(x + 1, y + 1, cell - 2, cell - 2, Canvas::Solid(fill));
}

void DrawStar(Canvas& canvas, Vec2 gridCenter, float cell, Color color) {
  canvas.FillPolygon(BoardArt::StarPoints(gridCenter.x * cell, gridCenter.y * cell, cell * 0.38f, cell * 0.16f),
                     Canvas::Solid(color));
}

void DrawYard(Canvas& canvas, int quadrant, float cell, Color color) {
  const Vec2 o = BoardLayout::YardOrigin(quadrant) * cell;
  const float side = 6 * cell;
  canvas.FillRect(o.x, o.y, side, side, Canvas::VerticalGradient(Shade(color, 1.12f), Shade(color, 0.88f), o.y, o.y + side));
  // The shadow lies a tenth of a cell lower than the plate painted over it, so it shows mostly
  // along the bottom edge.
  canvas.DropShadow(o.x + cell * 0.9f, o.y + cell * 1.0f, cell * 4.2f, cell * 4.2f, cell * 0.5f, cell * 0.35f, 0.35f);
  canvas.FillRoundedRect(o.x + cell * 0.9f, o.y + cell * 0.9f, cell * 4.2f, cell * 4.2f, cell * 0.5f,
                         Canvas::Solid(palette::CREAM));
  // The spots lie 2 and 4 cells into the yard, evenly round the plate's centre at 3. Each gets a
  // shadow, a lit disc and a darker hollow, in that order.
  for (Vec2 spot : BoardLayout::YardSpotsGrid(quadrant)) {
    const Vec2 c = spot * cell;
    canvas.FillCircle(c.x, c.y + cell * 0.05f, cell * 0.62f, Canvas::Solid(WithAlpha(colors::BLACK, 0.18f)));
    canvas.FillCircle(c.x, c.y, cell * 0.6f, Canvas::RadialGradient(Shade(color, 1.25f), color, c.x, c.y - cell * 0.2f, cell * 0.7f));
    canvas.FillCircle(c.x, c.y, cell * 0.36f, Canvas::Solid(Shade(color, 0.8f)));
  }
}

// The centre square holds one triangle per quadrant, pointing inwards from its home lane.
void DrawHomeTriangles(Canvas& canvas, int bottomLeftColor, float cell) {
  const Vec2 center{7.5f, 7.5f};
  // Quadrant 0's lane comes in from the left, so its triangle stands on the left side of the
  // square. One turn takes (6, 6) to (6, 9) and (6, 9) to (9, 9), which is the bottom side, for
  // quadrant 1.
  const std::vector<Vec2> quadrantZero{{6, 6}, {6, 9}, center};
  for (int q = 0; q < 4; ++q) {
    std::vector<Vec2> points;
    for (Vec2 p : quadrantZero) points.push_back(BoardLayout::RotateToQuadrant(p, q) * cell);
    canvas.FillPolygon(points, Canvas::Solid(QuadrantColor(bottomLeftColor, q)));
  }
  canvas.FillCircle(center.x * cell, center.y * cell, cell * 0.45f, Canvas::Solid(WithAlpha(colors::WHITE, 0.85f)));
  DrawStar(canvas, center, cell, palette::GOLD);
}
}  // namespace

std::vector<Vec2> BoardArt::StarPoints(float cx, float cy, float outer, float inner) {
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    // The first point is straight up, as y points down, and each step turns 36 degrees; even
    // points lie on the outer radius and odd ones on the inner.
    const float angle = static_cast<float>(-std::numbers::pi / 2 + i * std::numbers::pi / 5);
    const float r = i % 2 == 0 ? outer : inner;
    points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  return points;
}

PicturePtr BoardArt::Board(int bottomLeftColor, int side) {
  // Brings negative values into 0..3 as well: -1 gives 3. A plain remainder would stay negative
  // and index outside the colour tables.
  const int color = ((bottomLeftColor % 4) + 4) % 4;
  Canvas canvas(side, side);
  const float cell = static_cast<float>(side) / BoardLayout::GRID;
  canvas.Clear(palette::CREAM);
  for (int q = 0; q < 4; ++q) DrawYard(canvas, q, cell, QuadrantColor(color, q));
  for (int k = 0; k < BoardLayout::TRACK_CELLS; ++k) {
    // Each quadrant owns 13 track cells in a row and starts on the first. Cell 13 is quadrant 1's
    // start, in its colour with a white star; cell 21 (21 % 13 = 8) is safe too, but white with a
    // grey star.
    const bool start = k % 13 == 0;
    const Color owner = QuadrantColor(color, k / 13);
    DrawCell(canvas, BoardLayout::TrackCellGrid(k), cell, start ? owner : colors::WHITE);
    if (BoardLayout::IsSafeTrackCell(k))
      DrawStar(canvas, BoardLayout::TrackCellGrid(k), cell, start ? colors::WHITE : Shade(palette::CELL_LINE, 0.8f));
  }
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i < BoardLayout::HOME_CELLS - 1; ++i)
      DrawCell(canvas, BoardLayout::HomeCellGrid(q, i), cell, QuadrantColor(color, q));
  // The lanes above stop one short of HOME_CELLS because the finish cell lies inside the centre
  // square, which these triangles fill.
  DrawHomeTriangles(canvas, color, cell);
  return canvas.ToPicture("Boards/" + std::string(palette::COLOR_NAMES[color]));
}

PicturePtr BoardArt::SplashDot() {
  constexpr int SIZE = 32;
  Canvas canvas(SIZE, SIZE);
  canvas.FillCircle(SIZE / 2.0f, SIZE / 2.0f, SIZE * 0.3f,
                    Canvas::RadialGradient(colors::WHITE, WithAlpha(colors::WHITE, 0.6f), SIZE / 2.0f, SIZE / 2.0f, SIZE * 0.3f));
  return canvas.ToPicture("Board/SplashDot");
}

}  // namespace ludo
