#pragma once

#include <string>

struct SDL_Renderer;

namespace ludo {

struct Letterbox;

// Writes what the renderer has drawn so far (before it is presented) inside the letterbox, as a PNG.
[[nodiscard]] bool SaveScreenshot(SDL_Renderer* renderer, const Letterbox& box, const std::string& file,
                                  std::string& error);

}  // namespace ludo
