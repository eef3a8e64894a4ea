#pragma once

#include <string>

#include "app/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;

namespace ludo {

// The resizable portrait window and its renderer. Knows how the logical screen sits in the
// drawable area, which differs from the window size on high-density displays.
class SdlWindow {
 public:
  struct Options {
    std::string title = "Ludo";
    bool softwareRenderer = false;
    bool vsync = true;
    bool hidden = false;
  };

  // Needs SDL video to be initialised; Ok() tells whether the window and renderer exist.
  explicit SdlWindow(const Options& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  [[nodiscard]] bool Ok() const { return window && renderer; }
  [[nodiscard]] SDL_Renderer* Renderer() const { return renderer; }
  [[nodiscard]] SDL_Window* Window() const { return window; }
  // The letterbox in drawable pixels, for drawing.
  [[nodiscard]] Letterbox DrawableBox() const;
  // The letterbox in window coordinates, for pointer events.
  [[nodiscard]] Letterbox WindowBox() const;

 private:
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

}  // namespace ludo
