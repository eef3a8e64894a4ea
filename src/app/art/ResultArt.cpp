#include "app/art/ResultArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "app/art/BoardArt.h"
#include "app/art/Canvas.h"
#include "app/art/Palette.h"

namespace ludo {

namespace {
constexpr float PI = std::numbers::pi_v<float>;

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
    if (length <= 0) continue;
    const Vec2 normal{-(b.y - a.y) / length * half, (b.x - a.x) / length * half};
    canvas.FillPolygon({{a.x + normal.x, a.y + normal.y}, {b.x + normal.x, b.y + normal.y},
                        {b.x - normal.x, b.y - normal.y}, {a.x - normal.x, a.y - normal.y}},
                       paint);
  }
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
      std::vector<Vec2> stroke = Arc({0.5f, 0.33f}, 0.21f, 200, 390);
      stroke.push_back({0.28f, 0.9f});
      stroke.push_back({0.74f, 0.9f});
      return {stroke};
    }
    case 3: {
      std::vector<Vec2> upper = Arc({0.49f, 0.3f}, 0.19f, 210, 450);
      std::vector<Vec2> lower = Arc({0.49f, 0.69f}, 0.21f, 270, 510);
      upper.insert(upper.end(), lower.begin() + 1, lower.end());
      return {upper};
    }
    default: return {{{0.64f, 0.9f}, {0.64f, 0.1f}, {0.24f, 0.64f}, {0.8f, 0.64f}}};
  }
}

PicturePtr ResultArt::RankMedal(int rank) {
  constexpr int S = 112;
  const int r = std::clamp(rank, 1, RANKS);
  const Metal metal = MetalOf(r);
  Canvas canvas(S, S);
  const float c = S / 2.0f;
  // Two ribbon tails behind the disc, as a finished medal hangs.
  const Color ribbon = r == 1 ? Color::FromRgba(226, 48, 48) : r == 2 ? Color::FromRgba(40, 120, 230)
                                                             : Color::FromRgba(40, 160, 80);
  canvas.FillPolygon({{c - 30, c + 6}, {c - 8, c + 14}, {c - 22, S - 4.0f}, {c - 32, S - 16.0f}, {c - 44, S - 10.0f}},
                     Canvas::Solid(Shade(ribbon, 0.85f)));
  canvas.FillPolygon({{c + 30, c + 6}, {c + 8, c + 14}, {c + 22, S - 4.0f}, {c + 32, S - 16.0f}, {c + 44, S - 10.0f}},
                     Canvas::Solid(ribbon));
  canvas.FillCircle(c, c - 4 + 3, 40, Canvas::Solid(WithAlpha(colors::BLACK, 0.3f)));
  canvas.FillCircle(c, c - 4, 40, Canvas::RadialGradient(metal.light, metal.dark, c - 14, c - 20, 56));
  canvas.StrokeCircle(c, c - 4, 32, 3, Canvas::Solid(Shade(metal.dark, 0.85f)));
  canvas.FillCircle(c - 14, c - 22, 8, Canvas::Solid(WithAlpha(colors::WHITE, 0.35f)));
  const float box = 40;
  const Vec2 origin{c - box / 2, c - 4 - box / 2};
  const Color ink = Shade(metal.dark, 0.45f);
  for (std::vector<Vec2> stroke : NumeralStrokes(r)) {
    for (Vec2& p : stroke) p = origin + p * box;
    StrokePolyline(canvas, stroke, 7, Canvas::Solid(ink));
  }
  return canvas.ToPicture("rank/" + std::to_string(r));
}

PicturePtr ResultArt::RowPlate(bool winner) {
  constexpr int W = 460;
  constexpr int H = 96;
  Canvas canvas(W, H);
  const Color base = winner ? Color::FromRgba(255, 150, 40) : Color::FromRgba(255, 214, 90);
  canvas.DropShadow(4, 6, W - 8.0f, H - 10.0f, 22, 5, 0.35f);
  canvas.FillRoundedRect(4, 4, W - 8.0f, H - 10.0f, 22, Canvas::Solid(Shade(base, 0.7f)));
  canvas.FillRoundedRect(7, 7, W - 14.0f, H - 16.0f, 19,
                         Canvas::VerticalGradient(Shade(base, 1.3f), Shade(base, 0.95f), 7, H - 9.0f));
  canvas.FillRoundedRect(18, 11, W - 36.0f, (H - 16.0f) * 0.36f, 14, Canvas::Solid(WithAlpha(colors::WHITE, 0.25f)));
  if (winner) {
    // A few sparkles mark the winner's plate apart from the rest.
    for (Vec2 p : {Vec2{W - 40.0f, 24}, Vec2{W - 70.0f, 66}, Vec2{W - 22.0f, 60}})
      canvas.FillPolygon(BoardArt::StarPoints(p.x, p.y, 8, 3), Canvas::Solid(WithAlpha(colors::WHITE, 0.8f)));
  }
  return canvas.ToPicture(winner ? "winner_profilebg_orange" : "winner_profilebg_yellow");
}

}  // namespace ludo
