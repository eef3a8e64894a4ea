/*
 * Paints the square launcher icon back to front: a rounded background, four coloured yards with a
 * token in each, then a die where they meet. Lengths are fractions of the requested size, so the
 * proportions hold at any size. Yards and seat colours are paired by index, and the die comes last
 * because it covers the yards' inner corners.
 */
#include "app/art/IconArt.h"

#include <array>

#include "app/art/Canvas.h"
#include "app/art/Palette.h"

namespace ludo {

PicturePtr IconArt::AppIcon(int size) {
  const auto s = static_cast<float>(size);
  Canvas canvas(size, size);
  canvas.FillRoundedRect(0, 0, s, s, s * 0.2f, Canvas::VerticalGradient(palette::DEEP_PURPLE, palette::NIGHT_BLUE, 0, s));

  // The yards in the board's order of play, blue at the bottom left as on the user's own board.
  const float margin = s * 0.08f;
  const float gap = s * 0.04f;
  // At size 100 the margin is 8 and the gap 4, leaving (100 - 16 - 4) / 2 = 40 for a yard.
  const float yard = (s - 2 * margin - gap) / 2;
  // Bottom left, top left, top right, bottom right, to match the blue, yellow, green, red order of
  // SEAT_COLORS.
  const std::array<Vec2, 4> corners{{{margin, margin + yard + gap},
                                     {margin, margin},
                                     {margin + yard + gap, margin},
                                     {margin + yard + gap, margin + yard + gap}}};
  for (std::size_t seat = 0; seat < corners.size(); ++seat) {
    const Color color = palette::SEAT_COLORS[seat];
    const Vec2 at = corners[seat];
    canvas.FillRoundedRect(at.x, at.y, yard, yard, yard * 0.18f,
                           Canvas::VerticalGradient(Shade(color, 1.15f), Shade(color, 0.85f), at.y, at.y + yard));
    const Vec2 centre{at.x + yard / 2, at.y + yard / 2};
    canvas.FillCircle(centre.x, centre.y, yard * 0.3f, Canvas::Solid(palette::CREAM));
    canvas.FillCircle(centre.x, centre.y + yard * 0.03f, yard * 0.17f, Canvas::Solid(Shade(color, 0.6f)));
    canvas.FillCircle(centre.x, centre.y, yard * 0.15f,
                      Canvas::RadialGradient(Shade(color, 1.35f), color, centre.x - yard * 0.04f,
                                             centre.y - yard * 0.04f, yard * 0.15f));
  }

  // The die in the middle, showing five.
  const float die = s * 0.3f;
  // Serves as both x and y, as the die is centred on a square: 35 at size 100, overlapping each
  // yard by 13 pixels both ways.
  const float left = (s - die) / 2;
  canvas.DropShadow(left, left + s * 0.01f, die, die, die * 0.22f, s * 0.03f, 0.5f);
  canvas.FillRoundedRect(left, left, die, die, die * 0.22f,
                         Canvas::VerticalGradient(colors::WHITE, Shade(palette::CREAM, 0.92f), left, left + die));
  const float pip = die * 0.09f;
  const float offset = die * 0.26f;
  const Vec2 centre{s / 2, s / 2};
  for (Vec2 p : std::array<Vec2, 5>{{{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}}})
    canvas.FillCircle(centre.x + p.x * offset, centre.y + p.y * offset, pip, Canvas::Solid(palette::INK));
  return canvas.ToPicture("AppIcon");
}

}  // namespace ludo
