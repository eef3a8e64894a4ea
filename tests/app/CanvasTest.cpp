/*
 * Checks the canvas by drawing on a small one and comparing single pixels, both read from the
 * canvas and from the picture made of it. The table names for each case a drawing function, one
 * pixel and its expected colour. ToPicture takes the pixels away from the canvas, so whatever is
 * wanted from the canvas itself has to be read before that call.
 */
#include <array>
#include <functional>
#include <gtest/gtest.h>

#include "app/art/Canvas.h"

namespace ludo {
namespace {

// The tolerance is in steps of 0 to 255 and applies to each channel, alpha included.
struct PixelCase {
  const char* name;
  std::function<void(Canvas&)> draw;
  int x;
  int y;
  std::array<int, 4> rgba;  // straight alpha, as the picture holds it
  int tolerance;
};

class CanvasPixels : public ::testing::TestWithParam<PixelCase> {};

// Every case draws on a 20 x 20 canvas that starts clear.
TEST_P(CanvasPixels, BlendAndEdgesGiveTheExpectedStraightColour) {
  const PixelCase& c = GetParam();
  Canvas canvas(20, 20);
  c.draw(canvas);
  // Has to come before ToPicture, which leaves the canvas empty.
  const Color seen = canvas.PixelAt(c.x, c.y);
  const PicturePtr picture = canvas.ToPicture("case");
  ASSERT_EQ(picture->rgba.size(), 20u * 20u * 4u);
  // Rows lie one after another from the top, four bytes a pixel: (5, 5) starts at (5 * 20 + 5) * 4
  // = 420.
  const std::uint8_t* p = &picture->rgba[(static_cast<std::size_t>(c.y) * 20 + c.x) * 4];
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], c.rgba[i], c.tolerance) << "channel " << i;
  // The canvas reads back what the picture holds.
  const std::array<float, 4> channels{seen.r, seen.g, seen.b, seen.a};
  // The float channels are scaled to bytes, and 1.5 steps allow for rounding on the way.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(channels[i] * 255, p[i], 1.5f) << "read back, channel " << i;
}

const Color BLUE{0, 0, 1, 1};
const Color RED{1, 0, 0, 1};

// An opaque blue canvas masked to a circle of radius 4 around (10.5, 10.5).
void BlueClippedToCircle(Canvas& c) {
  // The fill comes first, because the clip cuts away what is already drawn.
  c.Clear(BLUE);
  c.ClipToCircle(10.5f, 10.5f, 4);
}

// Edge values follow from pixel centres. Pixel 14 has its centre at 14.5, exactly 4 from 10.5, so
// the circle covers half of it: alpha 128. The rectangle from 2 with width 5.5 ends at 7.5, in the
// middle of pixel 7. In the gradient row 9 has its centre at 9.5 / 20 = 0.475, which gives red
// 0.525 * 255 = 134 and blue 121.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasPixels,
    ::testing::Values(
        PixelCase{"TranslucentOverClearKeepsItsColour",
                  [](Canvas& c) { c.FillRect(0, 0, 20, 20, Canvas::Solid({1, 0.5f, 0.25f, 0.2f})); }, 5, 5,
                  {255, 128, 64, 51}, 3},
        PixelCase{"HalfRedOverBlueMixes",
                  [](Canvas& c) {
                    c.Clear(BLUE);
                    // Half of each colour remains, while the alpha stays at 255 because the ground
                    // was opaque.
                    c.FillRect(0, 0, 20, 20, Canvas::Solid(WithAlpha(RED, 0.5f)));
                  },
                  5, 5, {128, 0, 128, 255}, 1},
        PixelCase{"TwoTranslucentLayersAddUp",
                  [](Canvas& c) {
                    c.FillRect(0, 0, 20, 20, Canvas::Solid({1, 1, 1, 0.5f}));
                    // The alpha becomes 0.5 + 0.5 * 0.5 = 0.75, or 191. White contributes 0.25 of
                    // that, and 0.25 / 0.75 gives a straight colour of 85.
                    c.FillRect(0, 0, 20, 20, Canvas::Solid({0, 0, 0, 0.5f}));
                  },
                  5, 5, {85, 85, 85, 191}, 2},
        PixelCase{"CircleInside", [](Canvas& c) { c.FillCircle(10.5f, 10.5f, 4, Canvas::Solid(RED)); }, 10, 10,
                  {255, 0, 0, 255}, 0},
        PixelCase{"CircleEdgeThroughAPixelCentreIsHalfCovered",
                  [](Canvas& c) { c.FillCircle(10.5f, 10.5f, 4, Canvas::Solid(RED)); }, 14, 10, {255, 0, 0, 128}, 1},
        PixelCase{"CircleOutside", [](Canvas& c) { c.FillCircle(10.5f, 10.5f, 4, Canvas::Solid(RED)); }, 16, 10,
                  {0, 0, 0, 0}, 0},
        PixelCase{"RectEdgeHalfwayAcrossAPixel",
                  [](Canvas& c) { c.FillRect(2, 2, 5.5f, 10, Canvas::Solid(BLUE)); }, 7, 5, {0, 0, 255, 128}, 1},
        PixelCase{"GradientMidway",
                  [](Canvas& c) { c.FillRect(0, 0, 20, 20, Canvas::VerticalGradient(RED, BLUE, 0, 20)); }, 3, 9,
                  {134, 0, 121, 255}, 1},
        PixelCase{"ClipKeepsTheInside",
                  BlueClippedToCircle,
                  10, 10, {0, 0, 255, 255}, 0},
        PixelCase{"ClipSoftensTheEdgeWithoutTintingIt",
                  BlueClippedToCircle,
                  10, 14, {0, 0, 255, 128}, 1},
        PixelCase{"ClipClearsTheOutside",
                  BlueClippedToCircle,
                  1, 1, {0, 0, 0, 0}, 0},
        PixelCase{"FaintLayerOverOpaqueStillShows",
                  [](Canvas& c) {
                    c.Clear({0, 0, 0, 1});
                    // Each layer leaves 0.94 of the dark, so four give 1 - 0.94^4 = 0.22, or 56.
                    // If a faint layer were rounded away, the result would stay darker.
                    for (int i = 0; i < 4; ++i) c.FillRect(0, 0, 20, 20, Canvas::Solid({1, 1, 1, 0.06f}));
                  },
                  5, 5, {56, 56, 56, 255}, 3}),
    [](const ::testing::TestParamInfo<PixelCase>& each) { return std::string(each.param.name); });

TEST(Canvas, HandsItsPixelsOverAndIsEmptyAfterwards) {
  Canvas canvas(3, 2);
  canvas.Clear(RED);
  const PicturePtr picture = canvas.ToPicture("Art/Red");
  EXPECT_EQ(picture->name, "Art/Red");
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->revision, 1u);
  EXPECT_EQ(picture->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                                      255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}));
  // The pixels were handed over, so the size drops to 0, and reading a pixel outside it gives the
  // clear colour.
  EXPECT_EQ(canvas.Width(), 0);
  EXPECT_EQ(canvas.PixelAt(0, 0), colors::CLEAR);
}

}  // namespace
}  // namespace ludo
