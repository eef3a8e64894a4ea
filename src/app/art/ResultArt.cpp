/*
 * Paints the result screen's pictures by stacking filled shapes from back to front, so the order
 * of calls within a method decides what covers what. Medals and badges share one routine that
 * scales a fixed layout to the canvas and, for medals, strokes the numeral from unit-box
 * polylines. Both kinds of row plate share a glossy base, and the count and message plates a
 * sunken one. Each picture is built on its own canvas and named at the end, so no state passes
 * between calls.
 */
#include "app/art/ResultArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>

#include "app/art/BoardArt.h"
#include "app/art/Canvas.h"
#include "app/art/Palette.h"

namespace ludo {

namespace {
constexpr float PI = std::numbers::pi_v<float>;

// Yields 25 points, both ends included. With y down the angles run clockwise and 270 is the top;
// an end beyond 360 lets an arc pass through zero in one sweep, as 200 to 390 does for the numeral
// two.
std::vector<Vec2> Arc(Vec2 center, float radius, float fromDegrees, float toDegrees) {
  constexpr int STEPS = 24;
  std::vector<Vec2> points;
  for (int i = 0; i <= STEPS; ++i) {
    const float angle = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / STEPS) * PI / 180;
    points.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
  }
  return points;
}

// A round pen: every segment a quad as wide as the pen, every joint a disc.
void StrokePolyline(Canvas& canvas, const std::vector<Vec2>& points, float width, const Canvas::Paint& paint) {
  const float half = width / 2;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[i + 1];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // A repeated point has no direction, and dividing by its zero length would spoil the quad; its
    // disc below is still drawn.
    if (length <= 0) continue;
    // Perpendicular to the segment and half a pen long: from (0, 0) to (10, 0) with width 4 it is
    // (0, 2), so the quad reaches 2 pixels to either side.
    const Vec2 normal{-(b.y - a.y) / length * half, (b.x - a.x) / length * half};
    canvas.FillPolygon({{a.x + normal.x, a.y + normal.y}, {b.x + normal.x, b.y + normal.y},
                        {b.x - normal.x, b.y - normal.y}, {a.x - normal.x, a.y - normal.y}},
                       paint);
  }
  // The discs round off the ends and fill the wedge that a bend leaves open between two quads.
  // They overlap the quads, so a translucent paint would show heavier there.
  for (Vec2 p : points) canvas.FillCircle(p.x, p.y, half, paint);
}

// Medal metal per rank: light and dark shades.
struct Metal {
  Color light;
  Color dark;
};

Metal MetalOf(int rank) {
  switch (rank) {
    case 1: return {Color::FromRgba(255, 226, 92), Color::FromRgba(214, 150, 16)};
    case 2: return {Color::FromRgba(236, 240, 246), Color::FromRgba(150, 160, 176)};
    case 3: return {Color::FromRgba(238, 170, 110), Color::FromRgba(160, 88, 40)};
    default: return {Color::FromRgba(140, 196, 255), Color::FromRgba(40, 100, 200)};
  }
}
}  // namespace

std::vector<std::vector<Vec2>> ResultArt::NumeralStrokes(int digit) {
  switch (digit) {
    case 1: return {{{0.32f, 0.26f}, {0.52f, 0.1f}, {0.52f, 0.9f}}, {{0.32f, 0.9f}, {0.72f, 0.9f}}};
    case 2: {
      // The bowl runs from the left over the top to 30 degrees past the right, about (0.68, 0.43);
      // the two added points make the slant and the foot.
      std::vector<Vec2> stroke = Arc({0.5f, 0.33f}, 0.21f, 200, 390);
      stroke.push_back({0.28f, 0.9f});
      stroke.push_back({0.74f, 0.9f});
      return {stroke};
    }
    case 3: {
      std::vector<Vec2> upper = Arc({0.49f, 0.3f}, 0.19f, 210, 450);
      std::vector<Vec2> lower = Arc({0.49f, 0.69f}, 0.21f, 270, 510);
      // The upper bowl ends at (0.49, 0.49) and the lower one starts at (0.49, 0.48), so that
      // nearly equal first point is dropped and both become one stroke.
      upper.insert(upper.end(), lower.begin() + 1, lower.end());
      return {upper};
    }
    // One stroke: up the stem, down the slant, then across the bar. Any digit other than 1 to 3
    // gets it.
    default: return {{{0.64f, 0.9f}, {0.64f, 0.1f}, {0.24f, 0.64f}, {0.8f, 0.64f}}};
  }
}

namespace {

// A medal on two ribbon tails filling a square canvas, with or without its rank's numeral.
void DrawMedal(Canvas& canvas, int rank, bool withNumeral) {
  const float s = static_cast<float>(canvas.Width());
  // On the 96-pixel badge k is 0.857, which makes the disc's radius 34.3 instead of 40.
  const float k = s / 112;  // the medal was laid out on a 112-pixel square
  const Metal metal = MetalOf(rank);
  const float c = s / 2;
  const Color ribbon = rank == 1 ? Color::FromRgba(226, 48, 48) : rank == 2 ? Color::FromRgba(40, 120, 230)
                                                                : Color::FromRgba(40, 160, 80);
  // The tails go first so that the disc hides their upper ends. The fourth point, higher than its
  // neighbours, cuts the notch.
  canvas.FillPolygon({{c - 30 * k, c + 6 * k}, {c - 8 * k, c + 14 * k}, {c - 22 * k, s - 4 * k}, {c - 32 * k, s - 16 * k},
                      {c - 44 * k, s - 10 * k}},
                     Canvas::Solid(Shade(ribbon, 0.85f)));
  canvas.FillPolygon({{c + 30 * k, c + 6 * k}, {c + 8 * k, c + 14 * k}, {c + 22 * k, s - 4 * k}, {c + 32 * k, s - 16 * k},
                      {c + 44 * k, s - 10 * k}},
                     Canvas::Solid(ribbon));
  const float cy = c - 4 * k;
  canvas.FillCircle(c, cy + 3 * k, 40 * k, Canvas::Solid(WithAlpha(colors::BLACK, 0.3f)));
  canvas.FillCircle(c, cy, 40 * k, Canvas::RadialGradient(metal.light, metal.dark, c - 14 * k, c - 20 * k, 56 * k));
  canvas.StrokeCircle(c, cy, 32 * k, 3 * k, Canvas::Solid(Shade(metal.dark, 0.85f)));
  if (!withNumeral) {
    // A numeral written over the badge needs a calm, light middle.
    canvas.FillCircle(c, cy, 29 * k, Canvas::RadialGradient(Shade(metal.light, 1.25f), metal.light, c - 8 * k, cy - 10 * k, 36 * k));
  }
  canvas.FillCircle(c - 14 * k, c - 22 * k, 8 * k, Canvas::Solid(WithAlpha(colors::WHITE, 0.35f)));
  if (!withNumeral) return;
  const float box = 40 * k;
  // Centres the numeral's box on the disc, which sits 4 * k above the canvas centre: at 112 pixels
  // the origin is (36, 32), and the unit point (0.5, 0.5) lands on (56, 52).
  const Vec2 origin{c - box / 2, cy - box / 2};
  const Color ink = Shade(metal.dark, 0.45f);
  for (std::vector<Vec2> stroke : ResultArt::NumeralStrokes(rank)) {
    for (Vec2& p : stroke) p = origin + p * box;
    StrokePolyline(canvas, stroke, 7 * k, Canvas::Solid(ink));
  }
}

// A glossy plate: a darker rim, a top-lit body and a light band over its upper part.
void DrawPlate(Canvas& canvas, Color base, float radius) {
  const float w = static_cast<float>(canvas.Width());
  const float h = static_cast<float>(canvas.Height());
  canvas.DropShadow(4, 6, w - 8, h - 10, radius, 5, 0.35f);
  canvas.FillRoundedRect(4, 4, w - 8, h - 10, radius, Canvas::Solid(Shade(base, 0.7f)));
  // Inset 3 pixels from the rim on each side, with the radius cut by the same 3 so that the rim
  // keeps its width round the corners. The radius passed in must therefore be above 3.
  canvas.FillRoundedRect(7, 7, w - 14, h - 16, radius - 3, Canvas::VerticalGradient(Shade(base, 1.3f), Shade(base, 0.95f), 7, h - 9));
  canvas.FillRoundedRect(18, 11, w - 36, (h - 16) * 0.36f, radius * 0.6f, Canvas::Solid(WithAlpha(colors::WHITE, 0.25f)));
}

void DrawSparkles(Canvas& canvas, std::initializer_list<Vec2> at, float size) {
  for (Vec2 p : at) canvas.FillPolygon(BoardArt::StarPoints(p.x, p.y, size, size * 0.38f), Canvas::Solid(WithAlpha(colors::WHITE, 0.8f)));
}

// A sunken field: a dark lip above a light body, as if pressed into the panel.
PicturePtr SunkenPlate(int w, int h, std::string name) {
  Canvas canvas(w, h);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  canvas.FillRoundedRect(0, 0, fw, fh, 18, Canvas::Solid(Color::FromRgba(214, 170, 96)));
  // The body starts 5 pixels down but ends 3 from the bottom; the thicker upper lip gives the
  // pressed-in look.
  canvas.FillRoundedRect(3, 5, fw - 6, fh - 8, 15,
                         Canvas::VerticalGradient(Color::FromRgba(250, 232, 196), Color::FromRgba(255, 246, 226), 5, fh - 3));
  canvas.FillRoundedRect(3, fh - 10, fw - 6, 7, 4, Canvas::Solid(WithAlpha(colors::WHITE, 0.5f)));
  return canvas.ToPicture(std::move(name));
}

}  // namespace

PicturePtr ResultArt::RankMedal(int rank) {
  // Ranks out of range take the nearest medal, in picture and name alike: 0 gives rank/1 and 7
  // gives rank/4.
  const int r = std::clamp(rank, 1, RANKS);
  Canvas canvas(112, 112);
  DrawMedal(canvas, r, true);
  return canvas.ToPicture("rank/" + std::to_string(r));
}

PicturePtr ResultArt::RankBadge(int rank) {
  const int r = std::clamp(rank, 1, RANKS);
  Canvas canvas(96, 96);
  DrawMedal(canvas, r, false);
  return canvas.ToPicture("Result/RankBadge/" + std::to_string(r));
}

PicturePtr ResultArt::RowPlate(bool winner) {
  constexpr int W = 460;
  constexpr int H = 96;
  Canvas canvas(W, H);
  DrawPlate(canvas, winner ? Color::FromRgba(255, 150, 40) : Color::FromRgba(255, 214, 90), 22);
  // A few sparkles mark the winner's plate apart from the rest.
  if (winner) DrawSparkles(canvas, {Vec2{W - 40.0f, 24}, Vec2{W - 70.0f, 66}, Vec2{W - 22.0f, 60}}, 8);
  return canvas.ToPicture(winner ? "winner_profilebg_orange" : "winner_profilebg_yellow");
}

PicturePtr ResultArt::PanelRow(bool first) {
  constexpr int W = 440;
  constexpr int H = 80;
  Canvas canvas(W, H);
  DrawPlate(canvas, first ? Color::FromRgba(255, 160, 50) : Color::FromRgba(250, 222, 160), 20);
  // A lighter field behind the name keeps it readable on either plate.
  canvas.FillRoundedRect(138, 14, W - 154.0f, H - 32.0f, 14, Canvas::Solid(WithAlpha(colors::WHITE, first ? 0.3f : 0.4f)));
  // Drawn last because they overlap the right end of the name field, which stops at x = 424.
  if (first) DrawSparkles(canvas, {Vec2{W - 24.0f, 18}, Vec2{W - 12.0f, 40}, Vec2{W - 40.0f, 64}}, 7);
  return canvas.ToPicture(first ? "Result/Row/First" : "Result/Row/Other");
}

PicturePtr ResultArt::Panel() {
  constexpr int W = 500;
  constexpr int H = 700;
  Canvas canvas(W, H);
  canvas.DropShadow(8, 14, W - 16.0f, H - 20.0f, 36, 16, 0.6f);
  canvas.FillRoundedRect(4, 4, W - 8.0f, H - 10.0f, 36,
                         Canvas::VerticalGradient(Color::FromRgba(255, 226, 120), Color::FromRgba(206, 128, 20), 4, H - 6.0f));
  canvas.FillRoundedRect(14, 14, W - 28.0f, H - 30.0f, 28,
                         Canvas::VerticalGradient(Color::FromRgba(255, 251, 240), Color::FromRgba(243, 225, 192), 14, H - 16.0f));
  // The inset line, then the body again inside it.
  canvas.FillRoundedRect(24, 24, W - 48.0f, H - 50.0f, 22, Canvas::Solid(WithAlpha(Color::FromRgba(214, 150, 40), 0.55f)));
  // Just 3 pixels further in than the tinted rectangle, which stays visible as a thin line. The
  // colours repeat those of the outer body, so both sides of the line match.
  canvas.FillRoundedRect(27, 27, W - 54.0f, H - 56.0f, 19,
                         Canvas::VerticalGradient(Color::FromRgba(255, 251, 240), Color::FromRgba(243, 225, 192), 27, H - 29.0f));
  // Faint stars sprinkled over the upper body give the cream some life.
  for (Vec2 p : {Vec2{64, 120}, Vec2{W - 70.0f, 140}, Vec2{96, 250}, Vec2{W - 96.0f, 270}, Vec2{52, 360}, Vec2{W - 54.0f, 400}})
    canvas.FillPolygon(BoardArt::StarPoints(p.x, p.y, 9, 3.6f), Canvas::Solid(WithAlpha(Color::FromRgba(230, 170, 60), 0.28f)));
  return canvas.ToPicture("Result/Panel");
}

PicturePtr ResultArt::Ribbon(bool won) {
  constexpr int W = 540;
  constexpr int H = 120;
  Canvas canvas(W, H);
  const Color light = won ? Color::FromRgba(240, 72, 80) : Color::FromRgba(84, 132, 236);
  const Color dark = won ? Color::FromRgba(168, 22, 42) : Color::FromRgba(34, 58, 156);
  const Color edge = Color::FromRgba(255, 214, 90);
  const float top = 14;
  const float bottom = 82;
  // Tails behind the band's ends, notched, and the dark folds that tuck them under it.
  for (int side = 0; side < 2; ++side) {
    // Mirrors an x for the right-hand side, so one set of coordinates draws both tails: 2 becomes
    // 538.
    const auto x = [side](float v) { return side == 0 ? v : W - v; };
    // The notch lies halfway down the tail, which runs from 34 to 118: (14 + 82) / 2 + 28 is 76.
    canvas.FillPolygon({{x(70), top + 20}, {x(2), top + 20}, {x(26), (top + bottom) / 2 + 28}, {x(2), bottom + 36}, {x(70), bottom + 36}},
                       Canvas::VerticalGradient(Shade(dark, 1.1f), Shade(dark, 0.8f), top + 20, bottom + 36));
    canvas.FillPolygon({{x(44), bottom}, {x(70), bottom}, {x(70), bottom + 36}}, Canvas::Solid(Shade(dark, 0.55f)));
  }
  canvas.DropShadow(44, top + 4, W - 88.0f, bottom - top, 8, 8, 0.4f);
  canvas.FillRoundedRect(44, top, W - 88.0f, bottom - top, 8, Canvas::Solid(edge));
  // Inset 4 pixels at the top and bottom but not at the ends, so the gold beneath shows as two
  // edge lines.
  canvas.FillRoundedRect(44, top + 4, W - 88.0f, bottom - top - 8, 6, Canvas::VerticalGradient(light, dark, top + 4, bottom - 4));
  canvas.FillRoundedRect(60, top + 8, W - 120.0f, (bottom - top) * 0.3f, 8, Canvas::Solid(WithAlpha(colors::WHITE, 0.22f)));
  for (float sx : {64.0f, W - 64.0f}) canvas.FillPolygon(BoardArt::StarPoints(sx, (top + bottom) / 2, 10, 4), Canvas::Solid(edge));
  return canvas.ToPicture(won ? "Result/Ribbon/Win" : "Result/Ribbon/Lose");
}

PicturePtr ResultArt::AvatarRing() {
  constexpr int S = 136;
  constexpr float C = S / 2.0f;
  Canvas canvas(S, S);
  canvas.FillCircle(C, C + 3, 66, Canvas::Solid(WithAlpha(colors::BLACK, 0.3f)));
  canvas.FillCircle(C, C, 66, Canvas::RadialGradient(Color::FromRgba(255, 236, 140), Color::FromRgba(206, 128, 20), C - 24, C - 30, 100));
  canvas.StrokeCircle(C, C, 60, 2, Canvas::Solid(Color::FromRgba(160, 96, 10)));
  // Leaves a gold ring 8 pixels wide. The middle is filled rather than open, so a photo has to be
  // drawn over this picture, not under it.
  canvas.FillCircle(C, C, 58, Canvas::Solid(Color::FromRgba(70, 40, 100)));
  return canvas.ToPicture("Result/AvatarRing");
}

PicturePtr ResultArt::StatPlate() { return SunkenPlate(170, 104, "Result/StatPlate"); }

PicturePtr ResultArt::MessagePlate() { return SunkenPlate(440, 120, "Result/MessagePlate"); }

}  // namespace ludo
