/*
 * Draws the round player pictures by layering flat and gradient shapes on a Canvas, with
 * coordinates set in pixels around the picture's centre and the head. Avatar draws either the
 * plain outline or one row of the look table, whose colours, hair style and extra steer the
 * drawing steps. Later shapes cover earlier ones, so layers go back to front, and hair is split
 * into a part behind the head and a part in front of it. Clipping, the white rim and the hand-over
 * of the pixels follow, in that order.
 */
#include "app/art/AvatarArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/art/Canvas.h"
#include "app/art/Palette.h"

namespace ludo {

namespace {
constexpr float PI = std::numbers::pi_v<float>;
constexpr float C = AvatarArt::SIZE / 2.0f;
// The head's centre lies 8 pixels above the middle of the picture; with a radius of 25 the head
// spans y 31 to 81 and leaves room for the shoulders.
constexpr float HEAD_Y = 56;
constexpr float HEAD_RADIUS = 25;

// DrawHairFront has a case for each style, while only Long, Curly and Bun also add something
// behind the head. A new style without a front case would leave the head bald.
enum class Hair { Short, Long, Spiky, Curly, Bun, Cap };
enum class Extra { None, Glasses, Bow };

struct Look {
  Color back;
  Color skin;
  Color hair;
  Color shirt;
  Hair style;
  Extra extra;
};

constexpr Color LIGHT_SKIN = Color::FromRgba(250, 220, 190);
constexpr Color MEDIUM_SKIN = Color::FromRgba(225, 178, 136);
constexpr Color DARK_SKIN = Color::FromRgba(150, 100, 70);
constexpr Color BLACK_HAIR = Color::FromRgba(40, 36, 44);
constexpr Color BROWN_HAIR = Color::FromRgba(110, 62, 32);

// Row i - 1 is the look of avatar i, so reordering rows changes the face an existing index shows.
// With Hair::Cap the hair colour reaches only the eyebrows.
constexpr std::array<Look, AvatarArt::AVATARS> LOOKS{{
    {Color::FromRgba(235, 90, 90), LIGHT_SKIN, BROWN_HAIR, Color::FromRgba(255, 200, 60), Hair::Short, Extra::None},
    {Color::FromRgba(80, 160, 235), MEDIUM_SKIN, BLACK_HAIR, Color::FromRgba(255, 140, 60), Hair::Long, Extra::None},
    {Color::FromRgba(90, 200, 120), DARK_SKIN, BLACK_HAIR, Color::FromRgba(150, 90, 220), Hair::Curly, Extra::Glasses},
    {Color::FromRgba(250, 190, 60), LIGHT_SKIN, Color::FromRgba(196, 84, 36), Color::FromRgba(50, 120, 230), Hair::Bun, Extra::None},
    {Color::FromRgba(170, 100, 230), MEDIUM_SKIN, Color::FromRgba(70, 40, 25), Color::FromRgba(60, 190, 110), Hair::Spiky, Extra::None},
    {Color::FromRgba(40, 190, 190), LIGHT_SKIN, Color::FromRgba(245, 205, 100), Color::FromRgba(230, 70, 80), Hair::Long, Extra::Bow},
    {Color::FromRgba(240, 120, 180), DARK_SKIN, BLACK_HAIR, Color::FromRgba(30, 170, 170), Hair::Cap, Extra::None},
    {Color::FromRgba(110, 110, 220), MEDIUM_SKIN, BROWN_HAIR, Color::FromRgba(255, 210, 70), Hair::Short, Extra::Glasses},
}};

// Points on an ellipse round (cx, cy) from one angle to another (degrees, y down), as polygon points.
std::vector<Vec2> Arc(float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees, int steps = 20) {
  // Both ends are included, so 20 steps give 21 points. As y points down, 180 to 360 runs from the
  // left over the top to the right, and 0 to 180 from the right under the bottom to the left.
  std::vector<Vec2> points;
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(steps)) * PI / 180;
    points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return points;
}

std::vector<Vec2> Joined(std::vector<Vec2> points, const std::vector<Vec2>& more) {
  points.insert(points.end(), more.begin(), more.end());
  return points;
}

// The top of the head covered down to a fringe given left to right.
std::vector<Vec2> HairCap(const std::vector<Vec2>& fringe) {
  // The arc below ends on the right, so the fringe must be walked back from right to left; in its
  // given order the outline would cut across the head instead of closing along the fringe.
  std::vector<Vec2> reversed(fringe.rbegin(), fringe.rend());
  // The arc peaks at y 27, 4 pixels above the top of the head, so the hair has some thickness over
  // the skull.
  return Joined(Arc(C, HEAD_Y - 1, HEAD_RADIUS + 2, HEAD_RADIUS + 3, 180, 360), reversed);
}

// Runs before the shoulders and the head, which then cover the inner part of these shapes and
// leave the outer part showing as hair.
void DrawHairBehind(Canvas& canvas, const Look& look) {
  const Canvas::Paint hair = Canvas::Solid(look.hair);
  switch (look.style) {
    case Hair::Long: canvas.FillRoundedRect(C - 29, HEAD_Y - 24, 58, 66, 26, hair); break;
    case Hair::Curly:
      // Eleven overlapping curls, 22 degrees apart, go from 160 to 380 degrees: from a little
      // below the left ear's centre, over the top, to the same height on the right.
      for (int i = 0; i < 11; ++i) {
        const float a = (160 + 22 * static_cast<float>(i)) * PI / 180;
        canvas.FillCircle(C + 29 * std::cos(a), HEAD_Y - 2 + 27 * std::sin(a), 11, hair);
      }
      break;
    // The bun spans y 11 to 35, so its lowest 4 pixels tuck in behind the head, which starts at y
    // 31.
    case Hair::Bun: canvas.FillCircle(C, HEAD_Y - 33, 12, hair); break;
    default: break;
  }
}

void DrawHairFront(Canvas& canvas, const Look& look) {
  const Canvas::Paint hair = Canvas::Solid(look.hair);
  // Base height of the fringes, y 44, a little above the eyebrows, which start at y 47.
  const float top = HEAD_Y - 12;
  switch (look.style) {
    case Hair::Short:
      canvas.FillPolygon(HairCap({{C - 26, HEAD_Y - 4}, {C - 16, top}, {C - 6, top + 3}, {C + 4, top - 1}, {C + 14, top + 3},
                                  {C + 26, HEAD_Y - 4}}),
                         hair);
      break;
    case Hair::Long:
    case Hair::Bun:
      // A side parting sweeping down to the left.
      canvas.FillPolygon(HairCap({{C - 27, HEAD_Y + 6}, {C - 20, top + 2}, {C - 4, top - 4}, {C + 12, top}, {C + 27, HEAD_Y + 2}}), hair);
      break;
    case Hair::Spiky: {
      std::vector<Vec2> spikes;
      // The eleven points alternate between radius 27 and 36, so the five odd ones become the
      // tips. Starting and ending on an even point puts both ends of the row at the base radius.
      for (int i = 0; i <= 10; ++i) {
        const float a = (190 + 16 * static_cast<float>(i)) * PI / 180;
        const float r = i % 2 == 0 ? HEAD_RADIUS + 2 : HEAD_RADIUS + 11;
        spikes.push_back({C + r * std::cos(a), HEAD_Y - 2 + r * std::sin(a)});
      }
      canvas.FillPolygon(spikes, hair);
      canvas.FillPolygon(HairCap({{C - 26, HEAD_Y - 4}, {C - 12, top + 2}, {C, top - 2}, {C + 12, top + 2}, {C + 26, HEAD_Y - 4}}), hair);
      break;
    }
    case Hair::Curly:
      canvas.FillPolygon(HairCap({{C - 26, HEAD_Y - 6}, {C + 26, HEAD_Y - 6}}), hair);
      // Five curls at x 44, 54, 64, 74 and 84 reach down to y 51, one pixel past the straight edge
      // at y 50, and so turn it into a wavy one.
      for (float x = C - 20; x <= C + 20; x += 10) canvas.FillCircle(x, top, 7, hair);
      break;
    case Hair::Cap: {
      const Color cap = Color::FromRgba(60, 80, 200);
      canvas.FillPolygon(HairCap({{C - 27, top + 4}, {C + 27, top + 4}}),
                         Canvas::VerticalGradient(Shade(cap, 1.3f), cap, HEAD_Y - 30, top));
      // The peak spans x 54 to 98, off centre, so the cap looks turned to the right; it also hides
      // the middle of the cap's lower edge at y 48.
      canvas.FillRoundedRect(C - 10, top, 44, 7, 3.5f, Canvas::Solid(Shade(cap, 0.75f)));
      canvas.FillCircle(C, HEAD_Y - 20, 5, Canvas::Solid(colors::WHITE));
      break;
    }
  }
}

// Runs after the front hair, so that a fringe cannot cover the brows, the glasses or the bow.
void DrawFace(Canvas& canvas, const Look& look) {
  const Color ink = palette::INK;
  // Very light hair would give brows that hardly show on the skin, so it is darkened: a red of 245
  // is about 0.96 and passes the 0.8 limit, while 196 is about 0.77 and keeps its colour.
  const Color brow = Shade(look.hair, look.hair.r > 0.8f ? 0.7f : 1.0f);
  for (float side : {-1.0f, 1.0f}) {
    const float ex = C + side * 9;
    canvas.FillRoundedRect(ex - 5, HEAD_Y - 9, 10, 3, 1.5f, Canvas::Solid(brow));
    canvas.FillCircle(ex, HEAD_Y + 2, 3.6f, Canvas::Solid(ink));
    // The glint is shifted the same way in both eyes rather than mirrored by side, as a single
    // light would place it.
    canvas.FillCircle(ex + 1.2f, HEAD_Y + 0.8f, 1.3f, Canvas::Solid(colors::WHITE));
    canvas.FillCircle(C + side * 16, HEAD_Y + 10, 5, Canvas::Solid(WithAlpha(Color::FromRgba(255, 110, 120), 0.35f)));
  }
  // An open smile: a half moon with a tongue in it.
  canvas.FillPolygon(Arc(C, HEAD_Y + 10, 9, 7, 0, 180), Canvas::Solid(Color::FromRgba(150, 36, 50)));
  canvas.FillCircle(C, HEAD_Y + 15, 3.5f, Canvas::Solid(Color::FromRgba(240, 110, 120)));
  // The teeth come after the tongue to cover its top, and at 14 pixels wide they stay inside the
  // 18-pixel mouth.
  canvas.FillRect(C - 7, HEAD_Y + 10, 14, 2, Canvas::Solid(colors::WHITE));
  if (look.extra == Extra::Glasses) {
    for (float side : {-1.0f, 1.0f}) canvas.StrokeCircle(C + side * 9, HEAD_Y + 2, 7, 2.2f, Canvas::Solid(ink));
    // The bridge runs from x 61.5 to 66.5 and overlaps both rings, whose strokes are centred on x
    // 62 and 66 there.
    canvas.FillRect(C - 2.5f, HEAD_Y + 1, 5, 2, Canvas::Solid(ink));
  } else if (look.extra == Extra::Bow) {
    const Color bow = Color::FromRgba(255, 80, 140);
    const Vec2 at{C + 20, HEAD_Y - 24};
    canvas.FillPolygon({{at.x, at.y}, {at.x - 11, at.y - 7}, {at.x - 11, at.y + 7}}, Canvas::Solid(bow));
    canvas.FillPolygon({{at.x, at.y}, {at.x + 11, at.y - 7}, {at.x + 11, at.y + 7}}, Canvas::Solid(bow));
    // The knot goes on last to cover the point where the two loops meet.
    canvas.FillCircle(at.x, at.y, 3.5f, Canvas::Solid(Shade(bow, 0.8f)));
  }
}

void DrawPerson(Canvas& canvas, const Look& look) {
  canvas.FillCircle(C, C, 62, Canvas::RadialGradient(Shade(look.back, 1.35f), Shade(look.back, 0.8f), 46, 36, 90));
  canvas.StrokeCircle(C, C, 48, 10, Canvas::Solid(WithAlpha(colors::WHITE, 0.08f)));
  DrawHairBehind(canvas, look);
  // The shoulders are the top of a circle centred below the picture; they begin at y 88 and cover
  // the lower end of long hair.
  canvas.FillCircle(C, 134, 46, Canvas::VerticalGradient(Shade(look.shirt, 1.15f), Shade(look.shirt, 0.8f), 88, 128));
  const Color shade = Shade(look.skin, 0.88f);
  canvas.FillRoundedRect(C - 8, HEAD_Y + 16, 16, 20, 6, Canvas::Solid(shade));
  canvas.FillPolygon({{C - 10, 89}, {C + 10, 89}, {C, 101}}, Canvas::Solid(shade));
  // The ears come before the head, which hides their inner part and leaves about 5 pixels showing
  // on each side.
  for (float side : {-1.0f, 1.0f}) canvas.FillCircle(C + side * 24, HEAD_Y + 2, 6, Canvas::Solid(shade));
  canvas.FillCircle(C, HEAD_Y, HEAD_RADIUS,
                    Canvas::RadialGradient(Shade(look.skin, 1.08f), Shade(look.skin, 0.94f), C - 6, HEAD_Y - 8, 32));
  DrawHairFront(canvas, look);
  DrawFace(canvas, look);
}

// Nobody in particular: a light head-and-shoulders outline on slate blue.
void DrawDefault(Canvas& canvas) {
  const Color back = Color::FromRgba(120, 142, 184);
  const Color figure = Color::FromRgba(214, 226, 248);
  canvas.FillCircle(C, C, 62, Canvas::RadialGradient(Shade(back, 1.25f), Shade(back, 0.85f), 46, 36, 90));
  canvas.FillCircle(C, 130, 44, Canvas::Solid(figure));
  // The head ends at y 77 and the shoulders start at y 86, so a strip of backdrop separates the
  // two.
  canvas.FillCircle(C, 54, 23, Canvas::Solid(figure));
}
}  // namespace

PicturePtr AvatarArt::Avatar(int index) {
  // The upper bound is inclusive because 0 is the default picture: -3 becomes 0 and 20 becomes 8,
  // and i - 1 then stays within the rows 0 to 7 of LOOKS.
  const int i = std::clamp(index, 0, AVATARS);
  Canvas canvas(SIZE, SIZE);
  if (i == 0) {
    DrawDefault(canvas);
  } else {
    DrawPerson(canvas, LOOKS[static_cast<std::size_t>(i - 1)]);
  }
  // Clipping cuts off the shoulders and hair outside the disc. It must come before the rim, which
  // covers radius 59 to 63 and would lose its outer edge to a clip at 62.
  canvas.ClipToCircle(C, C, 62);
  canvas.StrokeCircle(C, C, 61, 4, Canvas::Solid(colors::WHITE));
  return canvas.ToPicture(i == 0 ? std::string("user_icon/user") : "user_icon/avatar_" + std::to_string(i));
}

}  // namespace ludo
