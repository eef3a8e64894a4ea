#pragma once

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "app/NodeRenderer.h"
#include "app/Screenshot.h"
#include "app/SdlWindow.h"
#include "host/PictureDecoder.h"
#include "runtime/Math.h"

namespace ludo {

// SDL video on the offscreen driver, so that drawing tests need no display.
class SdlVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Drawing uses the software renderer; without this the offscreen driver loads Mesa's EGL,
    // whose allocations LeakSanitizer reports once SDL has unloaded it.
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

// A hidden window on the software renderer and our renderer drawing into it.
class SdlCanvas : public SdlVideo {
 protected:
  void SetUp() override {
    SdlVideo::SetUp();
    SdlWindow::Options options;
    options.softwareRenderer = true;
    options.hidden = true;
    window = std::make_unique<SdlWindow>(options);
    ASSERT_TRUE(window->Ok());
    renderer = std::make_unique<NodeRenderer>(window->Renderer());
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
    SdlVideo::TearDown();
  }

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<NodeRenderer> renderer;
};

// A decoded PNG, sampled pixel by pixel.
class PngImage {
 public:
  explicit PngImage(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    picture = PictureDecoder::Decode(bytes, file);
  }

  [[nodiscard]] bool Ok() const { return picture && !picture->Empty(); }
  [[nodiscard]] int Width() const { return picture ? picture->width : 0; }
  [[nodiscard]] int Height() const { return picture ? picture->height : 0; }
  [[nodiscard]] SDL_Color At(int x, int y) const {
    const std::uint8_t* p = picture->rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->width) +
                                                    static_cast<std::size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  PicturePtr picture;
};

// Draws the world with `renderer` into the window (whether it drew goes to `drew`) and decodes a
// screenshot of what is on screen.
inline std::unique_ptr<PngImage> DrawAndCapture(NodeRenderer& renderer, SdlWindow& window, World& world, bool force,
                                                bool* drew = nullptr) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("draw_capture_" + std::to_string(::getpid()) + ".png")).string();
  const Letterbox box = window.DrawableBox();
  const bool didDraw = renderer.Draw(world, box, force);
  if (drew) *drew = didDraw;
  std::string error;
  EXPECT_TRUE(SaveScreenshot(window.Renderer(), box, file, error)) << error;
  auto image = std::make_unique<PngImage>(file);
  std::filesystem::remove(file);
  return image;
}

inline bool Near(SDL_Color c, int r, int g, int b, int tolerance = 12) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

}  // namespace ludo
