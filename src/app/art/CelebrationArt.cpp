/*
 * Draws three decorations for the result screen: turning stripes of light, scattered confetti and
 * a ring of twinkles. Rays computes its pattern per pixel inside a paint function, while the other
 * two build small polygons and circles and fill them one by one. Confetti takes its places,
 * colours and shapes from a generator with a fixed seed, so the order and number of draws decide
 * the picture. The point helpers return plain outlines for Canvas to fill.
 */
#include "app/art/CelebrationArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "app/art/BoardArt.h"
#include "app/art/Canvas.h"
#include "app/art/Palette.h"

namespace ludo {

namespace {
constexpr float PI = std::numbers::pi_v<float>;

// Rises from 0 at edge0 to 1 at edge1 with a level start and end, so no hard line shows at either.
// The two edges must differ, as their distance is the divisor.
float Smooth(float edge0, float edge1, float v) {
  const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A small fixed-sequence generator, so that the confetti lies the same way on every run.
class Scatter {
 public:
  float Next() {
    // The unsigned product wraps at 32 bits, which is part of the sequence. The low byte is
    // dropped and the other 24 bits fit a float exactly, so the result lies in 0..1 with 1 left
    // out.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float Between(float low, float high) { return low + (high - low) * Next(); }

 private:
  std::uint32_t state = 20240611u;
};

// Takes points given around the origin, turns them and then moves them to the centre. As y points
// down, a positive angle turns clockwise on the screen.
std::vector<Vec2> Turned(std::vector<Vec2> points, Vec2 center, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  for (Vec2& p : points) p = Vec2{center.x + p.x * c - p.y * s, center.y + p.x * s + p.y * c};
  return points;
}

// A four-pointed twinkle: long thin points up, down and to the sides.
std::vector<Vec2> Twinkle(Vec2 center, float outer) {
  std::vector<Vec2> points;
  for (int i = 0; i < 8; ++i) {
    // Even points form the four tips, starting at the top; the odd ones are pulled in to 0.26 of
    // the reach, which makes the tips thin.
    const float radius = i % 2 == 0 ? outer : outer * 0.26f;
    const float angle = static_cast<float>(i) * PI / 4 - PI / 2;
    points.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
  }
  return points;
}

constexpr std::array<Color, 7> CONFETTI_COLORS{
    palette::SEAT_COLORS[0], palette::SEAT_COLORS[1], palette::SEAT_COLORS[2], palette::SEAT_COLORS[3],
    Color::FromRgba(255, 120, 200), Color::FromRgba(170, 110, 255), Color::FromRgba(255, 255, 255)};
}  // namespace

PicturePtr CelebrationArt::Rays() {
  constexpr float S = RAYS_SIZE;
  constexpr float C = S / 2;
  Canvas canvas(RAYS_SIZE, RAYS_SIZE);
  const Color warm = Color::FromRgba(255, 236, 150);
  // The stripes are a smoothed cosine of the angle, so their sides stay soft at any distance.
  canvas.FillCircle(C, C, C, [warm](float x, float y) {
    const float dx = x - C;
    const float dy = y - C;
    const float d = std::hypot(dx, dy) / C;
    // The cosine peaks RAYS times in a full turn, and a whole number of peaks lets the pattern
    // join where atan2 jumps from 180 to -180 degrees. Only its upper part passes the 0.25 to 0.75
    // ramp, leaving clear gaps between the stripes.
    const float stripe = Smooth(0.25f, 0.75f, 0.5f + 0.5f * std::cos(RAYS * std::atan2(dy, dx)));
    // Soft-edge pixels can lie slightly beyond the radius, where 1 - d is negative and a
    // fractional power would give no number, hence the max.
    const float fade = std::pow(std::max(0.0f, 1 - d), 1.3f);
    const float glow = std::pow(std::max(0.0f, 1 - d * 1.6f), 2.0f);
    // Halfway out, in the middle of a stripe, fade is about 0.41 and glow 0.04, giving an alpha
    // near 0.36. The glow ends at d = 0.625, and the stripes alone go on to the rim.
    return WithAlpha(warm, std::min(1.0f, stripe * fade * 0.8f + glow * 0.8f));
  });
  return canvas.ToPicture("Result/Rays");
}

PicturePtr CelebrationArt::Confetti() {
  constexpr int PIECES = 110;
  Canvas canvas(CONFETTI_WIDTH, CONFETTI_HEIGHT);
  Scatter scatter;
  for (int i = 0; i < PIECES; ++i) {
    // The power crowds the pieces towards the top: a draw of 0.5 lands at about 0.31 of the
    // height. Braces evaluate from left to right, so x takes its number before y.
    const Vec2 at{scatter.Between(0, CONFETTI_WIDTH), std::pow(scatter.Next(), 1.7f) * CONFETTI_HEIGHT};
    // The remainder keeps the index within the table even if the product were rounded up to its
    // size.
    const Color color = CONFETTI_COLORS[static_cast<std::size_t>(scatter.Next() * CONFETTI_COLORS.size()) %
                                        CONFETTI_COLORS.size()];
    const float turn = scatter.Between(0, PI);
    // About 55 in 100 pieces are strips, 25 dots and 20 stars. Adding or dropping a draw anywhere
    // in the loop shifts the numbers for what follows and so rearranges the confetti.
    const float kind = scatter.Next();
    if (kind < 0.55f) {
      // A paper strip, its lit half brighter than the half turned away.
      const float w = scatter.Between(5, 8);
      const float h = scatter.Between(12, 20);
      // Here w and h are half sizes, so a strip is 10 to 16 pixels wide and 24 to 40 long. Both
      // halves share the edge at y 0 and the same turn, which keeps them joined.
      canvas.FillPolygon(Turned({{-w, -h}, {w, -h}, {w, 0}, {-w, 0}}, at, turn), Canvas::Solid(Shade(color, 1.2f)));
      canvas.FillPolygon(Turned({{-w, 0}, {w, 0}, {w, h}, {-w, h}}, at, turn), Canvas::Solid(Shade(color, 0.8f)));
    } else if (kind < 0.8f) {
      canvas.FillCircle(at.x, at.y, scatter.Between(4, 6.5f), Canvas::Solid(color));
    } else {
      const float outer = scatter.Between(7, 11);
      canvas.FillPolygon(Turned(BoardArt::StarPoints(0, 0, outer, outer * 0.45f), at, turn),
                         Canvas::Solid(palette::GOLD));
    }
  }
  return canvas.ToPicture("Result/Confetti");
}

PicturePtr CelebrationArt::Sparkles() {
  constexpr float W = SPARKLES_WIDTH;
  constexpr float H = SPARKLES_HEIGHT;
  Canvas canvas(SPARKLES_WIDTH, SPARKLES_HEIGHT);
  struct Spark {
    float angle;  // degrees round the middle
    float reach;  // fraction of the half size
    float size;
  };
  constexpr std::array<Spark, 8> SPARKS{{{200, 0.92f, 16}, {235, 0.7f, 10}, {290, 0.86f, 13}, {330, 0.95f, 18},
                                         {15, 0.9f, 11}, {160, 0.8f, 12}, {60, 0.75f, 9}, {120, 0.88f, 10}}};
  for (const Spark& spark : SPARKS) {
    const float a = spark.angle * PI / 180;
    // The 20 pixels taken off each half size are room for the halo: the largest spark, 18, has a
    // halo of 19.8, so it is not cut off at the picture's edge. Angles above 180 lie in the upper
    // half.
    const Vec2 at{W / 2 + std::cos(a) * spark.reach * (W / 2 - 20), H / 2 + std::sin(a) * spark.reach * (H / 2 - 20)};
    canvas.FillCircle(at.x, at.y, spark.size * 1.1f,
                      Canvas::RadialGradient(WithAlpha(palette::GOLD, 0.6f), colors::CLEAR, at.x, at.y, spark.size * 1.1f));
    // A gold twinkle with a white heart reads on the cream panel as well as on the dark screen.
    canvas.FillPolygon(Twinkle(at, spark.size), Canvas::Solid(Color::FromRgba(255, 200, 40)));
    // The heart comes last, at 0.55 of the size, so a gold border stays visible around it.
    canvas.FillPolygon(Twinkle(at, spark.size * 0.55f), Canvas::Solid(colors::WHITE));
  }
  return canvas.ToPicture("Result/Sparkles");
}

}  // namespace ludo
