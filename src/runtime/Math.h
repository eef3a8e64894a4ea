/*
 * Small value types for 2D points, rectangles and colours, with the arithmetic that positions,
 * scales and blends are computed from.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace ludo {

struct Vec2 {
  float x = 0;
  float y = 0;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  // Multiplies axis by axis, which is how a scale is applied to an offset or to another scale.
  friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
  [[nodiscard]] float Length() const { return std::hypot(x, y); }
};

// `t` is not clamped: between 10 and 20, 0.5 gives 15 and 1.5 gives 25.
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Axis-aligned rectangle given by its centre and full size, in logical pixels.
struct Rect {
  Vec2 center;
  Vec2 size;

  // All four edges count as inside: a centre of 10 and a width of 4 cover 8 to 12 inclusive, so
  // touching rectangles share their border.
  [[nodiscard]] constexpr bool Contains(Vec2 p) const {
    return p.x >= center.x - size.x / 2 && p.x <= center.x + size.x / 2 && p.y >= center.y - size.y / 2 &&
           p.y <= center.y + size.y / 2;
  }
};

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  friend constexpr bool operator==(Color, Color) = default;
  static constexpr Color FromRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    // Maps bytes 0 to 255 onto 0 to 1, so 51 becomes 0.2.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

namespace colors {
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color BLACK{0, 0, 0, 1};
constexpr Color CLEAR{0, 0, 0, 0};
}  // namespace colors

}  // namespace ludo
