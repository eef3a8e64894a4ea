/*
 * Rasterises shapes into a byte buffer with soft edges. Each shape supplies a box and a coverage
 * function; Cover visits the box's pixels, asks the Paint for a colour and lets Blend mix it in,
 * while FillRect does the same with a cheaper loop of its own. Pixels are held premultiplied
 * during drawing, which keeps blending and clipping to simple scaling. ToPicture turns them into
 * straight alpha and gives the buffer away, so it belongs at the end of a drawing.
 */
#include "app/art/Canvas.h"

#include <algorithm>
#include <cmath>

namespace ludo {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Length of (dx, dy). std::hypot guards against overflow that canvas coordinates never reach and
// costs several times as much, which shows in start-up since every shape asks for it per pixel.
float Length(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// A value in [0, 255] rounded to the nearest byte.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Signed distance to the outline: negative inside, zero on the edge, positive outside. The
// absolute values fold the four corners into one. For a 100 x 40 box with radius 10, the middle
// gives qx -40 and qy -10, so 0 - 10 - 10 = -20, the depth below the nearest edge.
float RoundedRectDistance(float px, float py, float x, float y, float w, float h, float radius) {
  // A radius beyond half the shorter side would make the corners overlap, so it is capped there; a
  // very large radius gives a pill shape.
  const float r = std::min(radius, std::min(w, h) / 2);
  const float qx = std::abs(px - (x + w / 2)) - (w / 2 - r);
  const float qy = std::abs(py - (y + h / 2)) - (h / 2 - r);
  const float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Even-odd rule: each edge crossed by a ray going right from the point flips the answer, so areas
// an outline covers twice count as outside.
bool InsidePolygon(const std::vector<Vec2>& points, float x, float y) {
  bool inside = false;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2 a = points[i];
    const Vec2 b = points[j];
    // The strict comparison on both ends counts a corner shared by two edges once and skips level
    // edges, so the division never sees b.y equal to a.y.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}
}  // namespace

Color Shade(Color color, float factor) {
  if (factor <= 1) return {color.r * factor, color.g * factor, color.b * factor, color.a};
  // Above 1 the excess is the share of the way to white: factor 1.3 moves a channel of 0.4 to 0.4
  // + 0.6 * 0.3 = 0.58, and 2 or more gives white.
  const float t = Clamp01(factor - 1);
  return {Lerp(color.r, 1, t), Lerp(color.g, 1, t), Lerp(color.b, 1, t), color.a};
}

Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

// The buffer size uses the clamped members, which are declared before pixels and so are set first;
// a negative size gives an empty canvas. Zero bytes mean fully transparent.
Canvas::Canvas(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(static_cast<std::size_t>(width) * height * 4, 0) {}

Canvas::Paint Canvas::Solid(Color color) {
  return [color](float, float) { return color; };
}

Canvas::Paint Canvas::VerticalGradient(Color topColor, Color bottomColor, float top, float bottom) {
  return [=](float, float y) {
    // An empty or reversed band gives the top colour throughout instead of dividing by zero or
    // less.
    const float t = bottom > top ? Clamp01((y - top) / (bottom - top)) : 0;
    return Color{Lerp(topColor.r, bottomColor.r, t), Lerp(topColor.g, bottomColor.g, t),
                 Lerp(topColor.b, bottomColor.b, t), Lerp(topColor.a, bottomColor.a, t)};
  };
}

Canvas::Paint Canvas::RadialGradient(Color centerColor, Color edgeColor, float cx, float cy, float radius) {
  return [=](float x, float y) {
    // A radius of zero gives the edge colour everywhere; past the radius, the edge colour carries
    // on.
    const float t = radius > 0 ? Clamp01(Length(x - cx, y - cy) / radius) : 1;
    return Color{Lerp(centerColor.r, edgeColor.r, t), Lerp(centerColor.g, edgeColor.g, t),
                 Lerp(centerColor.b, edgeColor.b, t), Lerp(centerColor.a, edgeColor.a, t)};
  };
}

// Overwrites what is there rather than blending, so a translucent colour replaces the old picture
// too.
void Canvas::Clear(Color color) {
  const float a = Clamp01(color.a);
  const std::uint8_t value[4] = {ToByte(Clamp01(color.r) * a * 255), ToByte(Clamp01(color.g) * a * 255),
                                 ToByte(Clamp01(color.b) * a * 255), ToByte(a * 255)};
  for (std::size_t i = 0; i < pixels.size(); i += 4) std::copy(value, value + 4, &pixels[i]);
}

// Source-over on premultiplied bytes: new = colour * a + old * (1 - a). Half-transparent white on
// opaque black gives 128 in the colours and 255 in alpha, so the pixel stays opaque. The position
// is not checked here; callers clip their loops to the canvas.
void Canvas::Blend(int x, int y, Color color, float coverage) {
  const float a = Clamp01(color.a * coverage);
  if (a <= 0) return;
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  const float keep = 1 - a;
  const float scale = a * 255;
  // A clamped colour keeps every channel at or below alpha, so the bytes stay valid premultiplied.
  p[0] = ToByte(Clamp01(color.r) * scale + p[0] * keep);
  p[1] = ToByte(Clamp01(color.g) * scale + p[1] * keep);
  p[2] = ToByte(Clamp01(color.b) * scale + p[2] * keep);
  p[3] = ToByte(scale + p[3] * keep);
}

// Samples at pixel centres and clips the box to the canvas, so shapes may hang over its edges. The
// box has to hold each pixel with coverage above zero, or the shape is cut off there.
void Canvas::Cover(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& coverage,
                   const Paint& paint) {
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
  const int ix1 = std::min(width, static_cast<int>(std::ceil(x1)));
  const int iy1 = std::min(height, static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      const float c = coverage(px, py);
      if (c > 0) Blend(x, y, paint(px, py), c);
    }
  }
}

void Canvas::FillRect(float x, float y, float w, float h, const Paint& paint) {
  // A pixel's coverage by an upright box is its overlap with the box along each axis: no distance
  // field per pixel, which matters for the full-screen backgrounds made while the program starts.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y)));
  const int ix1 = std::min(width, static_cast<int>(std::ceil(x + w)));
  const int iy1 = std::min(height, static_cast<int>(std::ceil(y + h)));
  for (int py = iy0; py < iy1; ++py) {
    const float top = static_cast<float>(py);
    // A box from x 2.25 to 3.75 covers 0.75 of pixel 2 and 0.75 of pixel 3; the overlap along y
    // multiplies that. Clamping turns a negative overlap into zero.
    const float rowCoverage = Clamp01(std::min(top + 1, y + h) - std::max(top, y));
    for (int px = ix0; px < ix1; ++px) {
      const float left = static_cast<float>(px);
      const float c = rowCoverage * Clamp01(std::min(left + 1, x + w) - std::max(left, x));
      if (c > 0) Blend(px, py, paint(left + 0.5f, top + 0.5f), c);
    }
  }
}

void Canvas::FillRoundedRect(float x, float y, float w, float h, float radius, const Paint& paint) {
  // Coverage falls from 1 at half a pixel inside the edge to 0 at half a pixel outside, which is
  // why the box is widened by one pixel.
  Cover(x - 1, y - 1, x + w + 1, y + h + 1,
        [=](float px, float py) { return Clamp01(0.5f - RoundedRectDistance(px, py, x, y, w, h, radius)); }, paint);
}

void Canvas::FillCircle(float cx, float cy, float radius, const Paint& paint) {
  Cover(cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1,
        [=](float px, float py) { return Clamp01(0.5f - (Length(px - cx, py - cy) - radius)); }, paint);
}

void Canvas::StrokeCircle(float cx, float cy, float radius, float thickness, const Paint& paint) {
  // The stroke is centred on the radius: radius 61 with thickness 4 covers 59 to 63.
  const float reach = radius + thickness / 2 + 1;
  Cover(cx - reach, cy - reach, cx + reach, cy + reach,
        [=](float px, float py) {
          return Clamp01(0.5f - (std::abs(Length(px - cx, py - cy) - radius) - thickness / 2));
        },
        paint);
}

void Canvas::FillPolygon(const std::vector<Vec2>& points, const Paint& paint) {
  if (points.size() < 3) return;
  float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (Vec2 p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // The corners can be captured by reference because Cover finishes before this method returns.
  // Each pixel is tested at 16 points, 0.125, 0.375, 0.625 and 0.875 along each axis, so edges
  // come in sixteenths.
  Cover(minX, minY, maxX + 1, maxY + 1,
        [&points](float px, float py) {
          int hits = 0;
          for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx)
              hits += InsidePolygon(points, px - 0.5f + (sx + 0.5f) / 4, py - 0.5f + (sy + 0.5f) / 4) ? 1 : 0;
          return static_cast<float>(hits) / 16.0f;
        },
        paint);
}

void Canvas::DropShadow(float x, float y, float w, float h, float radius, float blur, float opacity) {
  // At least one pixel of blur, since the fall-off below divides by it.
  const float b = std::max(blur, 1.0f);
  Cover(x - b, y - b, x + w + b, y + h + b,
        [=](float px, float py) {
          const float d = RoundedRectDistance(px, py, x, y, w, h, radius);
          // The fall-off runs from b / 2 inside the edge to b / 2 outside. On the edge itself t is
          // 0.5 and the smooth curve gives 0.5 too, so opacity 0.35 shows as 0.175.
          const float t = Clamp01(0.5f - d / b);
          return opacity * t * t * (3 - 2 * t);
        },
        Solid(colors::BLACK));
}

void Canvas::ClipToCircle(float cx, float cy, float radius) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float d = Length(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) - radius;
      const float keep = Clamp01(0.5f - d);
      if (keep >= 1) continue;
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      // With premultiplied bytes, scaling all four channels alike fades a pixel without changing
      // its colour. Only what is already drawn is affected; later shapes may go outside the
      // circle.
      for (int c = 0; c < 4; ++c) p[c] = ToByte(p[c] * keep);
    }
  }
}

Color Canvas::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return colors::CLEAR;
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  if (p[3] == 0) return colors::CLEAR;
  const float a = p[3];
  // Dividing by the alpha byte undoes the premultiplication and brings the channels to 0..1 in one
  // step.
  return {p[0] / a, p[1] / a, p[2] / a, a / 255};
}

PicturePtr Canvas::ToPicture(std::string name) {
  auto picture = std::make_shared<Picture>();
  picture->name = std::move(name);
  picture->width = width;
  picture->height = height;
  // Integer division with half the divisor added, to round: a byte of 64 at alpha 128 becomes (64
  // * 255 + 64) / 128 = 128. Opaque pixels are equal in both forms and are skipped, and
  // transparent ones have no colour to recover.
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const unsigned a = pixels[i + 3];
    if (a == 255) continue;
    for (std::size_t c = 0; c < 3; ++c)
      pixels[i + c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (pixels[i + c] * 255u + a / 2) / a));
  }
  picture->rgba = std::move(pixels);
  picture->revision = 1;
  // A moved-from vector has no promised contents, so it is cleared. With the size at zero as well,
  // later drawing calls clip to nothing instead of writing into the lost buffer.
  pixels.clear();
  width = height = 0;
  return picture;
}

}  // namespace ludo
