/*
 * Opens the window at the logical screen's size, then a renderer for it. A failure is logged and
 * leaves a null pointer behind, which the destructor and both letterbox methods allow for. The two
 * letterboxes differ only in which size they measure.
 */
#include "app/SdlWindow.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "runtime/World.h"

namespace ludo {

SdlWindow::SdlWindow(const Options& options) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            static_cast<int>(World::SCREEN_WIDTH), static_cast<int>(World::SCREEN_HEIGHT), flags);
  if (!window) {
    spdlog::error("window could not be opened: {}", SDL_GetError());
    return;
  }
  if (!options.softwareRenderer) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  }
  // Reached both when software was asked for and when the accelerated renderer failed.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    spdlog::error("no renderer: {}", SDL_GetError());
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // SDL reads this hint when a texture is created, so it must be set before the first one is made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

SdlWindow::~SdlWindow() {
  // The renderer draws into the window, so it goes first.
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
}

Letterbox SdlWindow::DrawableBox() const {
  int w = 0, h = 0;
  if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
  return Letterbox::Fit(static_cast<float>(w), static_cast<float>(h), World::SCREEN_WIDTH, World::SCREEN_HEIGHT);
}

Letterbox SdlWindow::WindowBox() const {
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  return Letterbox::Fit(static_cast<float>(w), static_cast<float>(h), World::SCREEN_WIDTH, World::SCREEN_HEIGHT);
}

}  // namespace ludo
