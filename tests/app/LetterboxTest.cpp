/*
 * Checks the mapping between window pixels and the 540 x 960 logical screen, then the feeding of
 * SDL events into the runtime input through that mapping. Parameterised cases fit a window, map a
 * pointer position in and map it back out. The last test fills in SDL events by hand and feeds
 * them one by one, then begins a frame and reads what the input reports.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/Letterbox.h"
#include "app/SdlInput.h"
#include "runtime/Input.h"

namespace ludo {
namespace {

// The name becomes the suffix of the generated test name, so it must be unique and made of
// letters, digits or underscores.
struct FitCase {
  const char* name;
  float windowWidth;
  float windowHeight;
  Vec2 window;    // a pointer position in the window
  Vec2 logical;   // where it lands on the 540 x 960 screen
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, PointerLandsOnTheLogicalScreen) {
  const FitCase& c = GetParam();
  const Letterbox box = Letterbox::Fit(c.windowWidth, c.windowHeight, 540, 960);
  const Vec2 mapped = box.ToLogical(c.window);
  EXPECT_NEAR(mapped.x, c.logical.x, 0.01f);
  EXPECT_NEAR(mapped.y, c.logical.y, 0.01f);
  // The way back must undo the way in, even for a point on a bar. In HalfSize the scale is 0.5 and
  // the top bar 60 pixels, so y 540 becomes (540 - 60) / 0.5 = 960 and returns to 540.
  const Vec2 back = box.ToWindow(mapped);
  EXPECT_NEAR(back.x, c.window.x, 0.01f);
  EXPECT_NEAR(back.y, c.window.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(FitCase{"SameShape", 540, 960, {100, 200}, {100, 200}},
                      FitCase{"TwiceAsLarge", 1080, 1920, {1080, 1920}, {540, 960}},
                      // A landscape window has bars left and right: the screen starts at x = 690.
                      FitCase{"WideBarsAtTheSides", 1920, 960, {690, 0}, {0, 0}},
                      FitCase{"WideRightEdge", 1920, 960, {1230, 960}, {540, 960}},
                      // A taller window has bars above and below.
                      FitCase{"TallBarsAboveAndBelow", 540, 1200, {270, 120}, {270, 0}},
                      FitCase{"HalfSize", 270, 600, {135, 540}, {270, 960}},
                      FitCase{"OnTheBarIsOffScreen", 1920, 960, {0, 480}, {-690, 480}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Letterbox, EmptyWindowKeepsCoordinates) {
  // A scale taken from a window of size zero would be zero and could not be divided by, so the
  // mapping is expected to change nothing.
  const Letterbox box = Letterbox::Fit(0, 0, 540, 960);
  EXPECT_EQ(box.ToLogical({10, 20}), (Vec2{10, 20}));
}

TEST(SdlInput, MouseAndKeysBecomeRuntimeInputInLogicalCoordinates) {
  const Letterbox box = Letterbox::Fit(1920, 960, 540, 960);
  Input input;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  // The 540-wide screen is centred in 1920 pixels, so x 700 lies 700 - 690 = 10 inside it.
  down.button.x = 700;
  down.button.y = 30;
  EXPECT_EQ(SdlInput::Feed(down, input, box), SdlInput::Outcome::Handled);
  SDL_Event right = down;
  right.button.button = SDL_BUTTON_RIGHT;
  EXPECT_EQ(SdlInput::Feed(right, input, box), SdlInput::Outcome::Ignored);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "9\xe2\x82\xb9");
  SdlInput::Feed(text, input, box);
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  SdlInput::Feed(escape, input, box);
  SDL_Event backspace = escape;
  backspace.key.keysym.sym = SDLK_BACKSPACE;
  SdlInput::Feed(backspace, input, box);
  SDL_Event digit = escape;
  digit.key.keysym.sym = SDLK_7;
  SdlInput::Feed(digit, input, box);
  SDL_Event padDigit = escape;
  padDigit.key.keysym.sym = SDLK_KP_0;
  SdlInput::Feed(padDigit, input, box);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(SdlInput::Feed(quit, input, box), SdlInput::Outcome::Quit);

  // The input is read after the frame has begun, with the events of the whole batch visible
  // together.
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_NEAR(input.PointerPosition().x, 10, 0.01f);
  EXPECT_NEAR(input.PointerPosition().y, 30, 0.01f);
  // The digit keys fed above must add nothing here: typed text comes from the text event alone, or
  // each digit would count twice.
  EXPECT_EQ(input.TextTyped(), "9\xe2\x82\xb9");
  EXPECT_TRUE(input.GetKeyDown(Key::Back));
  EXPECT_TRUE(input.GetKeyDown(Key::Backspace));
  EXPECT_TRUE(input.GetKeyDown(CharKey('7')));
  EXPECT_TRUE(input.GetKeyDown(CharKey('0'))) << "the number pad's digits too";
}

}  // namespace
}  // namespace ludo
