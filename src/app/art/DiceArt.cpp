/*
 * Draws white die faces and the tinted frames of a roll through one routine that stacks a shadow,
 * a dark body, a lighter face and the pips. The public methods first bring their arguments into
 * range, since arrays and picture names depend on the result. Outline and pips are turned by the
 * same angle about the same centre, which keeps them together in a tumbling frame.
 */
#include "app/art/DiceArt.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/art/Canvas.h"
#include "app/art/Palette.h"

namespace ludo {

namespace {
// Pip places on a unit face, centred on the origin.
std::vector<Vec2> Pips(int face) {
  // In units of the die's full side: at scale 1, where half is 38.4, a pip sits 0.27 * 76.8 = 20.7
  // pixels off the centre.
  constexpr float A = 0.27f;
  switch (face) {
    case 1: return {{0, 0}};
    case 2: return {{-A, -A}, {A, A}};
    case 3: return {{-A, -A}, {0, 0}, {A, A}};
    case 4: return {{-A, -A}, {A, -A}, {-A, A}, {A, A}};
    case 5: return {{-A, -A}, {A, -A}, {0, 0}, {-A, A}, {A, A}};
    default: return {{-A, -A}, {A, -A}, {-A, 0}, {A, 0}, {-A, A}, {A, A}};
  }
}

// A rounded square turned by `angle` radians, as polygon points.
std::vector<Vec2> TurnedRoundedSquare(Vec2 center, float half, float radius, float angle) {
  std::vector<Vec2> points;
  // Clockwise from the top right, y pointing down. Corner k gets the quarter arc that starts at
  // -90 + 90k degrees, so this order must match the angle below; the straight sides simply join
  // one arc to the next.
  const std::array<Vec2, 4> corners{{{half - radius, -(half - radius)},
                                     {half - radius, half - radius},
                                     {-(half - radius), half - radius},
                                     {-(half - radius), -(half - radius)}}};
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= 6; ++i) {
      const float a = static_cast<float>(-std::numbers::pi / 2 + (k + i / 6.0) * std::numbers::pi / 2);
      const Vec2 p{corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)};
      points.push_back({center.x + p.x * c - p.y * s, center.y + p.x * s + p.y * c});
    }
  }
  return points;
}

void DrawDie(Canvas& canvas, int face, Color body, float angle, float scale) {
  const Vec2 center{DiceArt::SIZE / 2.0f, DiceArt::SIZE / 2.0f};
  const float half = DiceArt::SIZE * 0.40f * scale;
  canvas.FillPolygon(TurnedRoundedSquare(center + Vec2{0, 4}, half, half * 0.28f, angle),
                     Canvas::Solid(WithAlpha(colors::BLACK, 0.3f)));
  canvas.FillPolygon(TurnedRoundedSquare(center, half, half * 0.28f, angle), Canvas::Solid(Shade(body, 0.72f)));
  // Lifted 2 pixels, so more of the dark body shows below than above; the pips carry the same -2.
  // Offsets and gradient are not turned, so the light stays overhead while the die spins.
  canvas.FillPolygon(TurnedRoundedSquare(center - Vec2{0, 2}, half * 0.94f, half * 0.26f, angle),
                     Canvas::VerticalGradient(Shade(body, 1.3f), Shade(body, 0.95f), center.y - half, center.y + half));
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const Color pip = face == 1 ? Color::FromRgba(210, 30, 40) : palette::INK;
  for (Vec2 p : Pips(face)) {
    const Vec2 q{p.x * 2 * half, p.y * 2 * half};
    canvas.FillCircle(center.x + q.x * c - q.y * s, center.y - 2 + q.x * s + q.y * c, half * (face == 1 ? 0.22f : 0.15f),
                      Canvas::Solid(pip));
  }
}
}  // namespace

PicturePtr DiceArt::Face(int face) {
  const int f = face < 1 ? 1 : face > 6 ? 6 : face;
  Canvas canvas(SIZE, SIZE);
  DrawDie(canvas, f, colors::WHITE, 0, 1);
  return canvas.ToPicture("Dices/WhiteDice/" + std::to_string(f - 1));
}

PicturePtr DiceArt::AnimationFrame(int color, int frame) {
  // A remainder can be negative in C++: -1 % 4 is -1, which this turns into 3.
  const int c = ((color % 4) + 4) % 4;
  const int f = ((frame % ANIMATION_FRAMES) + ANIMATION_FRAMES) % ANIMATION_FRAMES;
  Canvas canvas(SIZE, SIZE);
  const Color tint = Shade(palette::SEAT_COLORS[c], 1.55f);
  // A frame adds 33.75 degrees, so eight make three quarter turns and the square outline loops
  // smoothly.
  const float angle = static_cast<float>(f * std::numbers::pi / 2 / ANIMATION_FRAMES * 3);
  const float squash = 0.82f + 0.18f * std::abs(std::cos(static_cast<float>(f * std::numbers::pi / ANIMATION_FRAMES)));
  constexpr std::array<int, ANIMATION_FRAMES> FACES{3, 5, 2, 6, 1, 4, 2, 5};
  DrawDie(canvas, FACES[f], tint, angle, squash);
  return canvas.ToPicture("Dices/" + std::string(palette::COLOR_NAMES[c]) + "DiceAnimation/" + std::to_string(f));
}

}  // namespace ludo
