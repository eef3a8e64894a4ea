#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "app/NodeRenderer.h"
#include "app/SdlWindow.h"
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
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded) surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  ~PngImage() { SDL_FreeSurface(surface); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  [[nodiscard]] bool Ok() const { return surface != nullptr; }
  [[nodiscard]] int Width() const { return surface ? surface->w : 0; }
  [[nodiscard]] int Height() const { return surface ? surface->h : 0; }
  [[nodiscard]] SDL_Color At(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  SDL_Surface* surface = nullptr;
};

inline bool Near(SDL_Color c, int r, int g, int b, int tolerance = 12) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

}  // namespace ludo
