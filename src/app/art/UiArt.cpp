/*
 * Paints the interface pictures in code: a maker sets up a Canvas, fills shapes on it and passes
 * the result to ToPicture with the picture's name. Shapes go on back to front, shadow and dark rim
 * first, then body, then highlights and symbols, so the order of the calls decides what stays
 * visible. Gradients take canvas coordinates, which is why their end points repeat the edges of
 * the shape they fill. No state is kept between calls; makers share only the colour and crown
 * helpers and the small key base.
 */
#include "app/art/UiArt.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/art/BoardArt.h"
#include "app/art/Canvas.h"
#include "app/art/Palette.h"

namespace ludo {

namespace {
// "Grey" has no line of its own: it reaches the last return, as does a style that is not known.
Color ButtonColor(std::string_view style) {
  if (style == "Green") return Color::FromRgba(60, 190, 70);
  if (style == "Orange") return Color::FromRgba(255, 150, 30);
  if (style == "Blue") return Color::FromRgba(40, 130, 235);
  if (style == "Red") return Color::FromRgba(225, 50, 60);
  return Color::FromRgba(140, 140, 150);
}

// Takes the points by value, so the caller's outline stays untouched. Scaling comes before the
// offset: (0.5, 0.15) at scale 100 with offset (10, 14) gives (60, 29).
std::vector<Vec2> Scaled(std::vector<Vec2> points, float scale, Vec2 offset) {
  for (Vec2& p : points) p = p * scale + offset;
  return points;
}

// The outline lives in a unit square; (x, y) is the square's top left corner and size its side, so
// one shape serves both the icon and the gift.
void DrawCrown(Canvas& canvas, float x, float y, float size) {
  const std::vector<Vec2> crown{{0.1f, 0.8f}, {0.05f, 0.3f}, {0.3f, 0.5f}, {0.5f, 0.15f}, {0.7f, 0.5f},
                                {0.95f, 0.3f}, {0.9f, 0.8f}};
  // The shadow is the same outline moved down by 4% of the size; it must come before the gold
  // body, which covers all but its lower edge.
  canvas.FillPolygon(Scaled(crown, size, {x, y + size * 0.04f}), Canvas::Solid(WithAlpha(colors::BLACK, 0.3f)));
  canvas.FillPolygon(Scaled(crown, size, {x, y}),
                     Canvas::VerticalGradient(Shade(palette::GOLD, 1.3f), Shade(palette::GOLD, 0.8f), y, y + size));
  // The band runs from 0.74 to 0.86 of the height and so hides the body's flat bottom edge at 0.8.
  canvas.FillRoundedRect(x + size * 0.1f, y + size * 0.74f, size * 0.8f, size * 0.12f, size * 0.04f,
                         Canvas::Solid(Shade(palette::GOLD, 0.7f)));
  // A ball sits on each of the three tips: the middle one at height 0.15, the outer two at 0.3.
  // Comparing floats with == is exact here, since gx holds the very literal 0.5f.
  for (float gx : {0.05f, 0.5f, 0.95f}) canvas.FillCircle(x + gx * size, y + size * (gx == 0.5f ? 0.15f : 0.3f), size * 0.06f, Canvas::Solid(palette::GOLD));
  canvas.FillCircle(x + size * 0.5f, y + size * 0.6f, size * 0.07f, Canvas::Solid(Color::FromRgba(220, 40, 60)));
}
}  // namespace

PicturePtr UiArt::BackgroundPicture(Background which) {
  // Backgrounds hold nothing sharp, so they are made at half the screen's size and the renderer's
  // linear filter stretches them: the same look for a quarter of the drawing (the splash is made
  // while the program starts and holds up its first frame) and of the memory.
  constexpr float S = 0.5f;
  // The canvas is 270 by 480. Radii such as 220 * S and the dot loops below count in full-size
  // units of 540 by 960, so they need the factor S; W and H already include it. Odd dot rows shift
  // by half a step: y = 72 gives 72 / 48 = 1, so that row starts at x = 48 instead of 24.
  constexpr float W = 540 * S;
  constexpr float H = 960 * S;
  Canvas canvas(static_cast<int>(W), static_cast<int>(H));
  if (which == Background::Game) {
    canvas.FillRect(0, 0, W, H, Canvas::RadialGradient(Color::FromRgba(36, 120, 90), Color::FromRgba(8, 40, 34), W / 2.0f, H / 2.0f, H * 0.65f));
  } else {
    // Menu and Splash share this base and its two glows, which fade to clear at their circles'
    // edges so that no outline shows.
    canvas.FillRect(0, 0, W, H, Canvas::VerticalGradient(Color::FromRgba(98, 38, 160), palette::NIGHT_BLUE, 0, H));
    canvas.FillCircle(W * 0.15f, H * 0.12f, 220 * S, Canvas::RadialGradient(WithAlpha(Color::FromRgba(255, 120, 220), 0.35f), colors::CLEAR, W * 0.15f, H * 0.12f, 220 * S));
    canvas.FillCircle(W * 0.9f, H * 0.75f, 260 * S, Canvas::RadialGradient(WithAlpha(Color::FromRgba(80, 160, 255), 0.3f), colors::CLEAR, W * 0.9f, H * 0.75f, 260 * S));
  }
  // A faint diagonal dot pattern gives the flat gradient some texture.
  for (int y = 24; y < 960; y += 48)
    for (int x = (y / 48) % 2 == 0 ? 24 : 48; x < 540; x += 48)
      canvas.FillCircle(static_cast<float>(x) * S, static_cast<float>(y) * S, 2.5f * S, Canvas::Solid(WithAlpha(colors::WHITE, 0.06f)));
  // Painted after the dots, so the gold glow lies over them.
  if (which == Background::Splash) {
    canvas.FillCircle(W / 2.0f, H * 0.42f, 200 * S, Canvas::RadialGradient(WithAlpha(palette::GOLD, 0.35f), colors::CLEAR, W / 2.0f, H * 0.42f, 200 * S));
  }
  // Indexed by the enum's value, so the order must match Background: Menu, Game, Splash.
  const char* names[] = {"UI/Background/Menu", "UI/Background/Game", "UI/Background/Splash"};
  return canvas.ToPicture(names[static_cast<int>(which)]);
}

// The name carries the style as given, even when the colour fell back to grey.
PicturePtr UiArt::Button(std::string_view style) {
  constexpr int W = 300;
  constexpr int H = 96;
  Canvas canvas(W, H);
  const Color base = ButtonColor(style);
  canvas.DropShadow(6, 10, W - 12.0f, H - 16.0f, 28, 10, 0.45f);
  // Rim and face are both 80 high, but the rim starts at 8 and the face at 4, so 4 pixels of the
  // darker colour show below as the key's thickness.
  canvas.FillRoundedRect(6, 8, W - 12.0f, H - 16.0f, 28, Canvas::Solid(Shade(base, 0.6f)));
  canvas.FillRoundedRect(6, 4, W - 12.0f, H - 16.0f, 28, Canvas::VerticalGradient(Shade(base, 1.25f), Shade(base, 0.9f), 4, H - 12.0f));
  // The gloss covers the top 38% of the face, 30.4 pixels, and keeps clear of its rounded ends.
  canvas.FillRoundedRect(20, 9, W - 40.0f, (H - 16.0f) * 0.38f, 16, Canvas::Solid(WithAlpha(colors::WHITE, 0.22f)));
  return canvas.ToPicture("UI/Button/" + std::string(style));
}

PicturePtr UiArt::Panel(bool withHeader) {
  constexpr int W = 480;
  constexpr int H = 560;
  Canvas canvas(W, H);
  canvas.DropShadow(12, 16, W - 24.0f, H - 28.0f, 32, 14, 0.5f);
  // The gold sheet reaches from 12 to 544 vertically and the cream one from 20 to 536, which
  // leaves a gold frame 8 pixels wide on every side.
  canvas.FillRoundedRect(12, 12, W - 24.0f, H - 28.0f, 32, Canvas::Solid(Color::FromRgba(255, 200, 60)));
  canvas.FillRoundedRect(20, 20, W - 40.0f, H - 44.0f, 26, Canvas::VerticalGradient(Color::FromRgba(255, 252, 245), Color::FromRgba(236, 228, 214), 20, H - 24.0f));
  if (withHeader) {
    canvas.FillRoundedRect(20, 20, W - 40.0f, 84, 26, Canvas::VerticalGradient(Color::FromRgba(150, 70, 220), Color::FromRgba(96, 36, 170), 20, 104));
    // Squares off the header's lower corners: they are rounded by 26, so the strip starts at 104 -
    // 26 = 78. Its colour is the gradient's end colour, to join up with the header's bottom edge.
    canvas.FillRect(20, 78, W - 40.0f, 26, Canvas::Solid(Color::FromRgba(96, 36, 170)));
  }
  return canvas.ToPicture(withHeader ? "UI/PopupPanel" : "UI/Panel");
}

PicturePtr UiArt::Coin() {
  constexpr int S = 64;
  Canvas canvas(S, S);
  canvas.FillCircle(S / 2.0f, S / 2.0f + 2, 28, Canvas::Solid(Shade(palette::GOLD, 0.6f)));
  // The gradient is centred at (24, 22), up and left of the coin's middle at (32, 32), so the
  // light seems to fall from that side.
  canvas.FillCircle(S / 2.0f, S / 2.0f, 28, Canvas::RadialGradient(Shade(palette::GOLD, 1.4f), palette::GOLD, 24, 22, 34));
  canvas.StrokeCircle(S / 2.0f, S / 2.0f, 21, 3, Canvas::Solid(Shade(palette::GOLD, 0.75f)));
  canvas.FillPolygon(BoardArt::StarPoints(S / 2.0f, S / 2.0f, 13, 5.5f), Canvas::Solid(Shade(palette::GOLD, 0.7f)));
  return canvas.ToPicture("UI/Coin");
}

namespace {

// A small glossy key: a darker rim below, the colour above, a light band over the top half.
Canvas SmallKey(Color color) {
  // The canvas is returned without a name so that a caller can add its symbol and then name the
  // picture. Symbols are centred on x = 36, half of W.
  constexpr int W = 72;
  constexpr int H = 56;
  Canvas canvas(W, H);
  canvas.FillRoundedRect(0, 3, W, H - 3, 12, Canvas::Solid(Shade(color, 0.6f)));
  canvas.FillRoundedRect(0, 0, W, H - 4, 12, Canvas::VerticalGradient(Shade(color, 1.25f), color, 0, H - 4));
  canvas.FillRoundedRect(6, 4, W - 12, 16, 8, Canvas::Solid(Color::FromRgba(255, 255, 255, 70)));
  return canvas;
}

}  // namespace

PicturePtr UiArt::ChatButton() {
  Canvas canvas = SmallKey(Color::FromRgba(48, 128, 240));
  canvas.FillRoundedRect(16, 12, 40, 24, 10, Canvas::Solid(colors::WHITE));
  // The tail's upper two corners lie inside the bubble, which ends at y = 36, so both white shapes
  // merge without a seam.
  canvas.FillPolygon({{24, 32}, {34, 34}, {20, 44}}, Canvas::Solid(colors::WHITE));
  // The dots repeat the key's own blue and so look like holes in the bubble; change both colours
  // together.
  for (float x : {27.0f, 36.0f, 45.0f}) canvas.FillCircle(x, 24, 3, Canvas::Solid(Color::FromRgba(48, 128, 240)));
  return canvas.ToPicture("UI/ChatButton");
}

PicturePtr UiArt::GiftButton() {
  Canvas canvas = SmallKey(Color::FromRgba(240, 128, 48));
  const Color ribbon = Color::FromRgba(220, 40, 60);
  canvas.FillRoundedRect(22, 22, 28, 22, 3, Canvas::Solid(colors::WHITE));
  canvas.FillRoundedRect(19, 16, 34, 9, 3, Canvas::Solid(colors::WHITE));
  // Spans lid and box, from 16 to 44, so it must follow both.
  canvas.FillRect(33, 16, 6, 28, Canvas::Solid(ribbon));
  canvas.FillCircle(31, 13, 4, Canvas::Solid(ribbon));
  canvas.FillCircle(41, 13, 4, Canvas::Solid(ribbon));
  return canvas.ToPicture("UI/GiftButton");
}

PicturePtr UiArt::Field() {
  constexpr int W = 420;
  constexpr int H = 64;
  Canvas canvas(W, H);
  canvas.FillRoundedRect(0, 0, W, H, 16, Canvas::Solid(Color::FromRgba(205, 190, 170)));
  // The white sheet is inset by 2 pixels and its radius drops from 16 to 14 to match, which keeps
  // the rim evenly wide around the corners.
  canvas.FillRoundedRect(2, 2, W - 4.0f, H - 4.0f, 14, Canvas::Solid(colors::WHITE));
  canvas.FillRoundedRect(2, 2, W - 4.0f, 10, 8,
                         Canvas::VerticalGradient(Color::FromRgba(0, 0, 0, 28), Color::FromRgba(0, 0, 0, 0), 2, 12));
  return canvas.ToPicture("UI/Field");
}

// Both states use the same boxes and radii, so switching pictures does not make the control jump
// or change size.
PicturePtr UiArt::CheckBox(bool ticked) {
  constexpr int S = 64;
  Canvas canvas(S, S);
  const Color rim = ticked ? Color::FromRgba(30, 120, 40) : Color::FromRgba(150, 130, 110);
  canvas.FillRoundedRect(2, 4, S - 4.0f, S - 4.0f, 14, Canvas::Solid(Shade(rim, 0.7f)));
  canvas.FillRoundedRect(2, 2, S - 4.0f, S - 4.0f, 14, Canvas::Solid(rim));
  if (ticked) {
    canvas.FillRoundedRect(6, 6, S - 12.0f, S - 12.0f, 10,
                           Canvas::VerticalGradient(Color::FromRgba(90, 210, 90), Color::FromRgba(50, 160, 60), 6, S - 6.0f));
    // One closed outline of the tick: the short arm runs down to (29, 47) and the long one up to
    // (53, 23).
    canvas.FillPolygon({{15, 33}, {23, 25}, {29, 32}, {45, 15}, {53, 23}, {29, 47}}, Canvas::Solid(colors::WHITE));
  } else {
    canvas.FillRoundedRect(6, 6, S - 12.0f, S - 12.0f, 10, Canvas::Solid(colors::WHITE));
  }
  return canvas.ToPicture(ticked ? "UI/CheckBox/On" : "UI/CheckBox/Off");
}

PicturePtr UiArt::Crown() {
  constexpr int S = 96;
  Canvas canvas(S, S);
  DrawCrown(canvas, 4, 8, S - 8.0f);
  return canvas.ToPicture("UI/Crown");
}

// "star" is in GIFTS but has no branch: it is drawn by the last else, which also takes names that
// are not known. The picture is still named after what was passed.
PicturePtr UiArt::Gift(std::string_view name) {
  constexpr int S = 128;
  Canvas canvas(S, S);
  const float c = S / 2.0f;
  if (name == "cake") {
    canvas.FillRoundedRect(20, 62, 88, 46, 10, Canvas::VerticalGradient(Color::FromRgba(250, 170, 200), Color::FromRgba(220, 110, 150), 62, 108));
    canvas.FillRoundedRect(16, 56, 96, 16, 8, Canvas::Solid(colors::WHITE));
    canvas.FillRoundedRect(60, 30, 8, 28, 3, Canvas::Solid(Color::FromRgba(120, 190, 255)));
    canvas.FillCircle(64, 24, 7, Canvas::RadialGradient(Color::FromRgba(255, 250, 160), Color::FromRgba(255, 140, 20), 64, 24, 8));
  } else if (name == "crown") {
    DrawCrown(canvas, 10, 14, S - 20.0f);
  } else if (name == "heart") {
    std::vector<Vec2> heart;
    // Walks a heart curve in 64 steps. The height is subtracted because y grows downwards: t = 0
    // gives 5 * 3.4 = 17 above the middle, the notch at y = 47, and t = pi gives the bottom point
    // near y = 122. The cube keeps the sine's sign, so both halves are drawn.
    for (int i = 0; i < 64; ++i) {
      const float t = static_cast<float>(2 * std::numbers::pi * i / 64);
      heart.push_back({c + 3.4f * 16 * std::pow(std::sin(t), 3.0f),
                       c - 3.4f * (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t))});
    }
    canvas.FillPolygon(heart, Canvas::RadialGradient(Color::FromRgba(255, 120, 150), Color::FromRgba(210, 20, 60), c - 20, c - 20, 80));
  } else if (name == "rose") {
    canvas.FillPolygon({{62, 70}, {68, 70}, {70, 120}, {60, 120}}, Canvas::Solid(Color::FromRgba(40, 140, 60)));
    canvas.FillPolygon({{64, 96}, {96, 80}, {84, 100}}, Canvas::Solid(Color::FromRgba(60, 170, 80)));
    // Five petals, 72 degrees apart on a circle of radius 18. With a radius of 20 they overlap
    // each other and hide the top of the stem, which is why the stem is drawn first.
    for (int i = 0; i < 5; ++i) {
      const float a = static_cast<float>(i * 2 * std::numbers::pi / 5);
      canvas.FillCircle(c + 18 * std::cos(a), 50 + 18 * std::sin(a), 20, Canvas::Solid(Color::FromRgba(200, 20, 50)));
    }
    canvas.FillCircle(c, 50, 18, Canvas::RadialGradient(Color::FromRgba(255, 80, 110), Color::FromRgba(160, 10, 40), c, 50, 18));
  } else if (name == "trophy") {
    // One paint for handles, cup and stem: its gradient spans the whole trophy, so the parts shade
    // as a single piece.
    const Canvas::Paint gold = Canvas::VerticalGradient(Shade(palette::GOLD, 1.3f), Shade(palette::GOLD, 0.75f), 14, 116);
    // The handles are full rings; the cup, drawn next, covers their inner parts.
    canvas.StrokeCircle(30, 42, 16, 7, gold);
    canvas.StrokeCircle(98, 42, 16, 7, gold);
    canvas.FillPolygon({{28, 16}, {100, 16}, {92, 60}, {72, 78}, {56, 78}, {36, 60}}, gold);
    canvas.FillRect(56, 76, 16, 22, gold);
    canvas.FillRoundedRect(34, 96, 60, 18, 5, Canvas::Solid(Color::FromRgba(120, 70, 30)));
    canvas.FillPolygon(BoardArt::StarPoints(64, 40, 14, 6), Canvas::Solid(WithAlpha(colors::WHITE, 0.8f)));
  } else {
    canvas.FillPolygon(BoardArt::StarPoints(c, c + 4, 58, 24), Canvas::RadialGradient(Shade(palette::GOLD, 1.5f), palette::GOLD, c - 10, c - 10, 60));
  }
  return canvas.ToPicture("Gift/" + std::string(name));
}

PicturePtr UiArt::Logo() {
  constexpr int S = 320;
  Canvas canvas(S, S);
  const float cell = S / 2.0f - 20;
  canvas.DropShadow(20, 26, S - 40.0f, S - 40.0f, 40, 18, 0.5f);
  const float x0 = 20, y0 = 20;
  // The corners run bottom left, top left, top right, bottom right. The line choosing the seat
  // swaps 1 and 3, so top left gets seat 3's colour and bottom right seat 1's.
  const std::array<Vec2, 4> origins{{{x0, y0 + cell}, {x0, y0}, {x0 + cell, y0}, {x0 + cell, y0 + cell}}};
  for (int q = 0; q < 4; ++q) {
    const int seat = q == 1 ? 3 : q == 3 ? 1 : q;
    const Color color = palette::SEAT_COLORS[seat];
    canvas.FillRoundedRect(origins[q].x, origins[q].y, cell, cell, 36, Canvas::VerticalGradient(Shade(color, 1.2f), Shade(color, 0.85f), origins[q].y, origins[q].y + cell));
  }
  // The cells' rounded inner corners leave a gap where they meet; this disc covers it.
  canvas.FillCircle(S / 2.0f, S / 2.0f, 70, Canvas::Solid(colors::WHITE));
  canvas.FillPolygon(BoardArt::StarPoints(S / 2.0f, S / 2.0f, 56, 24), Canvas::Solid(palette::GOLD));
  return canvas.ToPicture("UI/Logo");
}

PicturePtr UiArt::NamePlate(int theme) {
  constexpr int W = 300;
  constexpr int H = 48;
  // A new theme needs its edge colour here as well as a higher THEMES.
  constexpr std::array<Color, THEMES> EDGES{Color::FromRgba(255, 255, 255), Color::FromRgba(255, 236, 170),
                                            Color::FromRgba(200, 236, 255), Color::FromRgba(230, 210, 255)};
  // Out-of-range themes go to the nearest valid one, and the name follows: theme 7 gives
  // "Theme/NameBg3". The clamp also keeps the index into EDGES valid.
  const int t = theme < 0 ? 0 : theme >= THEMES ? THEMES - 1 : theme;
  Canvas canvas(W, H);
  canvas.FillRoundedRect(0, 0, W, H, H / 2.0f, Canvas::Solid(EDGES[static_cast<std::size_t>(t)]));
  // Radius 21 is half of the inner height of 42, so the inset keeps the fully round ends of the
  // outer shape.
  canvas.FillRoundedRect(3, 3, W - 6.0f, H - 6.0f, H / 2.0f - 3,
                         Canvas::VerticalGradient(Color::FromRgba(235, 235, 240), Color::FromRgba(170, 170, 185), 3, H - 3.0f));
  canvas.FillRoundedRect(14, 6, W - 28.0f, H * 0.3f, H * 0.15f, Canvas::Solid(WithAlpha(colors::WHITE, 0.35f)));
  return canvas.ToPicture("Theme/NameBg" + std::to_string(t));
}

}  // namespace ludo
