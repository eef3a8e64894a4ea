#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Math.h"
#include "runtime/Picture.h"

namespace ludo {

// A software rasteriser into straight-alpha RGBA pixels, for the art the program draws itself.
// Shapes are anti-aliased by their distance to the edge (circles, rounded rectangles) or by
// 4 x 4 supersampling (polygons); every shape is blended "over" what is already there.
class Canvas {
 public:
  // Colour at a pixel centre, for gradients and patterns.
  using Paint = std::function<Color(float x, float y)>;

  Canvas(int width, int height);

  [[nodiscard]] int Width() const { return width; }
  [[nodiscard]] int Height() const { return height; }

  void Clear(Color color);
  void FillRect(float x, float y, float w, float h, const Paint& paint);
  void FillRoundedRect(float x, float y, float w, float h, float radius, const Paint& paint);
  void FillCircle(float cx, float cy, float radius, const Paint& paint);
  void StrokeCircle(float cx, float cy, float radius, float thickness, const Paint& paint);
  void FillPolygon(const std::vector<Vec2>& points, const Paint& paint);
  // A soft dark blur under a rounded rectangle, so panels and buttons seem to float.
  void DropShadow(float x, float y, float w, float h, float radius, float blur, float opacity);

  // Keeps only what lies inside the circle, with an anti-aliased edge, as a round mask would.
  void ClipToCircle(float cx, float cy, float radius);

  [[nodiscard]] Color PixelAt(int x, int y) const;
  // Hands the pixels over as a picture; the canvas is empty afterwards.
  [[nodiscard]] PicturePtr ToPicture(std::string name);

  static Paint Solid(Color color);
  // Top-to-bottom blend between two colours over the band [top, bottom].
  static Paint VerticalGradient(Color topColor, Color bottomColor, float top, float bottom);
  // Blend from the centre colour to the edge colour over the radius.
  static Paint RadialGradient(Color centerColor, Color edgeColor, float cx, float cy, float radius);

 private:
  // Blends paint over the pixels of the box, weighted by coverage(x, y) in [0, 1].
  void Cover(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& coverage,
             const Paint& paint);
  void Blend(int x, int y, Color color, float coverage);

  int width;
  int height;
  // Premultiplied RGBA bytes while drawing, as 2D libraries keep them: a quarter of the memory of
  // floats, and ToPicture turns them to straight alpha in place and hands the buffer over.
  std::vector<std::uint8_t> pixels;
};

// Colour helpers shared by the art files.
Color Shade(Color color, float factor);      // factor < 1 darkens, > 1 lightens towards white
Color WithAlpha(Color color, float alpha);

}  // namespace ludo
