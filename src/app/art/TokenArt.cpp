/*
 * Draws the playing tokens in three shapes, and the small pictures that go with them: a token
 * highlight, life hearts, a crossed disc and a score plate. The shapes are layered so that later
 * ones hide the joins of earlier ones. Colour numbers are wrapped into 0..3 before they index both
 * the seat colour and its name, so tint and picture name agree.
 */
#include "app/art/TokenArt.h"

#include <cmath>
#include <numbers>
#include <string>

#include "app/art/BoardArt.h"
#include "app/art/Canvas.h"
#include "app/art/Palette.h"

namespace ludo {

namespace {
constexpr int WIDTH = 64;
constexpr int HEIGHT = 80;

// The bright spot lies up and to the left, about 0.53 radii from the centre. The far rim is then
// 1.53 radii from it, so a gradient of 1.5 radii shades nearly the whole disc.
Canvas::Paint Glossy(Color color, float cx, float cy, float radius) {
  return Canvas::RadialGradient(Shade(color, 1.45f), Shade(color, 0.85f), cx - radius * 0.35f, cy - radius * 0.4f,
                                radius * 1.5f);
}

void DrawPin(Canvas& canvas, Color color) {
  const float cx = WIDTH / 2.0f;
  canvas.FillCircle(cx, HEIGHT - 9.0f, 18, Canvas::Solid(WithAlpha(colors::BLACK, 0.25f)));
  canvas.FillPolygon({{cx - 15, 34}, {cx + 15, 34}, {cx + 3, HEIGHT - 8.0f}, {cx - 3, HEIGHT - 8.0f}},
                     Canvas::Solid(Shade(color, 0.7f)));
  // The head hides the body's flat top: at y = 34 it reaches 21 pixels to either side, the body
  // 15.
  canvas.FillCircle(cx, 28, 22, Canvas::Solid(Shade(color, 0.6f)));
  canvas.FillCircle(cx, 28, 20, Glossy(color, cx, 28, 20));
  canvas.FillCircle(cx, 28, 9, Canvas::Solid(colors::WHITE));
  canvas.FillCircle(cx, 28, 5, Canvas::Solid(Shade(color, 0.9f)));
}

void DrawDisc(Canvas& canvas, Color color) {
  const float cx = WIDTH / 2.0f;
  const float cy = HEIGHT / 2.0f + 4;
  canvas.FillCircle(cx, cy + 4, 28, Canvas::Solid(WithAlpha(colors::BLACK, 0.3f)));
  canvas.FillCircle(cx, cy, 28, Canvas::Solid(Shade(color, 0.55f)));
  // Two pixels higher and two smaller, so the top edges meet at y = 16 while the dark rim shows 4
  // pixels thick at the bottom.
  canvas.FillCircle(cx, cy - 2, 26, Glossy(color, cx, cy - 2, 26));
  canvas.StrokeCircle(cx, cy - 2, 18, 3, Canvas::Solid(WithAlpha(colors::WHITE, 0.85f)));
  canvas.FillPolygon(BoardArt::StarPoints(cx, cy - 2, 13, 5.5f), Canvas::Solid(colors::WHITE));
}

void DrawPawn(Canvas& canvas, Color color) {
  const float cx = WIDTH / 2.0f;
  canvas.FillRoundedRect(cx - 24, HEIGHT - 20.0f, 48, 16, 8, Canvas::Solid(WithAlpha(colors::BLACK, 0.25f)));
  canvas.FillRoundedRect(cx - 22, HEIGHT - 24.0f, 44, 16, 8, Glossy(color, cx, HEIGHT - 16.0f, 22));
  // Ends 2 pixels inside the base, which starts at HEIGHT - 24, so no gap opens between them; the
  // collar and head then cover its top.
  canvas.FillPolygon({{cx - 9, 30}, {cx + 9, 30}, {cx + 15, HEIGHT - 22.0f}, {cx - 15, HEIGHT - 22.0f}},
                     Canvas::VerticalGradient(Shade(color, 1.2f), Shade(color, 0.75f), 30, HEIGHT - 22.0f));
  canvas.FillRoundedRect(cx - 14, 30, 28, 7, 3.5f, Canvas::Solid(Shade(color, 0.7f)));
  canvas.FillCircle(cx, 20, 15, Canvas::Solid(Shade(color, 0.6f)));
  canvas.FillCircle(cx, 20, 13.5f, Glossy(color, cx, 20, 13.5f));
}

std::vector<Vec2> HeartPoints(float cx, float cy, float scale) {
  std::vector<Vec2> points;
  for (int i = 0; i < 64; ++i) {
    const float t = static_cast<float>(2 * std::numbers::pi * i / 64);
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    // The curve has y pointing up, hence the minus when it is stored. Its dent is at t = 0, where
    // y is 5, and its tip at t = pi, where y is -17: at scale 1.3 that is 22 pixels below cy.
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    points.push_back({cx + x * scale, cy - y * scale});
  }
  return points;
}
}  // namespace

PicturePtr TokenArt::Token(int style, int color, std::string name) {
  const int c = ((color % 4) + 4) % 4;
  const int s = ((style % STYLES) + STYLES) % STYLES;
  Canvas canvas(WIDTH, HEIGHT);
  const Color seat = palette::SEAT_COLORS[c];
  if (s == 0) DrawPin(canvas, seat);
  if (s == 1) DrawDisc(canvas, seat);
  if (s == 2) DrawPawn(canvas, seat);
  // Built from the wrapped values, so style 0 in colour 5 is named Tokens/0/YELLOW.
  if (name.empty()) name = "Tokens/" + std::to_string(s) + "/" + std::string(palette::COLOR_NAMES[c]);
  return canvas.ToPicture(std::move(name));
}

PicturePtr TokenArt::ActiveTokenEffect() {
  constexpr int SIZE = 96;
  Canvas canvas(SIZE, SIZE);
  canvas.StrokeCircle(SIZE / 2.0f, SIZE / 2.0f, 38, 8,
                      Canvas::RadialGradient(colors::WHITE, WithAlpha(colors::WHITE, 0.2f), SIZE / 2.0f, SIZE / 2.0f, 44));
  canvas.StrokeCircle(SIZE / 2.0f, SIZE / 2.0f, 30, 2, Canvas::Solid(WithAlpha(colors::WHITE, 0.7f)));
  return canvas.ToPicture("Tokens/ActiveTokenEffect");
}

PicturePtr TokenArt::Life(bool filled) {
  constexpr int SIZE = 48;
  Canvas canvas(SIZE, SIZE);
  const Color red = Color::FromRgba(235, 40, 70);
  // Larger than the heart drawn over it and 1 pixel lower, which leaves a dark outline. Filled and
  // empty hearts share scale 1.3, so a life keeps its shape when it is lost.
  canvas.FillPolygon(HeartPoints(SIZE / 2.0f, SIZE / 2.0f + 1, 1.45f), Canvas::Solid(WithAlpha(colors::BLACK, 0.35f)));
  if (filled) {
    canvas.FillPolygon(HeartPoints(SIZE / 2.0f, SIZE / 2.0f, 1.3f),
                       Canvas::RadialGradient(Shade(red, 1.4f), red, SIZE * 0.38f, SIZE * 0.35f, SIZE * 0.5f));
  } else {
    canvas.FillPolygon(HeartPoints(SIZE / 2.0f, SIZE / 2.0f, 1.3f), Canvas::Solid(Color::FromRgba(120, 120, 130)));
    canvas.FillPolygon(HeartPoints(SIZE / 2.0f, SIZE / 2.0f, 0.95f), Canvas::Solid(Color::FromRgba(70, 70, 80)));
  }
  return canvas.ToPicture(filled ? "InGame/LifeFilled" : "InGame/LifeEmpty");
}

PicturePtr TokenArt::PlayerLeft(int color) {
  constexpr int SIZE = 96;
  const int c = ((color % 4) + 4) % 4;
  Canvas canvas(SIZE, SIZE);
  const Color dim = Shade(palette::SEAT_COLORS[c], 0.55f);
  canvas.FillCircle(SIZE / 2.0f, SIZE / 2.0f, 44, Canvas::Solid(WithAlpha(colors::BLACK, 0.35f)));
  canvas.FillCircle(SIZE / 2.0f, SIZE / 2.0f, 40, Canvas::RadialGradient(Shade(dim, 1.3f), dim, 40, 36, 50));
  const float h = 26;
  const float t = 6;
  // One bar of the cross, from (22, 28) and (28, 22) to (74, 68) and (68, 74), about 8.5 pixels
  // thick. The points go round in order so that the sides don't cross.
  canvas.FillPolygon({{SIZE / 2.0f - h, SIZE / 2.0f - h + t}, {SIZE / 2.0f - h + t, SIZE / 2.0f - h},
                      {SIZE / 2.0f + h, SIZE / 2.0f + h - t}, {SIZE / 2.0f + h - t, SIZE / 2.0f + h}},
                     Canvas::Solid(colors::WHITE));
  canvas.FillPolygon({{SIZE / 2.0f + h - t, SIZE / 2.0f - h}, {SIZE / 2.0f + h, SIZE / 2.0f - h + t},
                      {SIZE / 2.0f - h + t, SIZE / 2.0f + h}, {SIZE / 2.0f - h, SIZE / 2.0f + h - t}},
                     Canvas::Solid(colors::WHITE));
  return canvas.ToPicture("PlayerLeft/" + std::string(palette::COLOR_NAMES[c]));
}

PicturePtr TokenArt::ScorePlate(int color) {
  constexpr int W = 160;
  constexpr int H = 56;
  const int c = ((color % 4) + 4) % 4;
  const Color seat = palette::SEAT_COLORS[c];
  Canvas canvas(W, H);
  canvas.DropShadow(4, 6, W - 8.0f, H - 10.0f, 20, 6, 0.4f);
  // The gradient ends at H - 6 because that is the plate's lower edge, 4 + (H - 10).
  canvas.FillRoundedRect(4, 4, W - 8.0f, H - 10.0f, 20, Canvas::VerticalGradient(Shade(seat, 1.3f), Shade(seat, 0.8f), 4, H - 6.0f));
  canvas.FillRoundedRect(12, 7, W - 24.0f, 12, 6, Canvas::Solid(WithAlpha(colors::WHITE, 0.25f)));
  return canvas.ToPicture("ScorePlate/" + std::string(palette::COLOR_NAMES[c]));
}

}  // namespace ludo
