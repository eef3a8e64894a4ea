#pragma once

#include <string>

#include "runtime/Picture.h"

struct SDL_Renderer;

namespace ludo {

struct Letterbox;

// Writes a picture the program made (its icon, for one) as a PNG.
[[nodiscard]] bool SavePicture(const Picture& picture, const std::string& file, std::string& error);

// Writes what the renderer has drawn so far (before it is presented) inside the letterbox, as a PNG.
[[nodiscard]] bool SaveScreenshot(SDL_Renderer* renderer, const Letterbox& box, const std::string& file,
                                  std::string& error);

}  // namespace ludo
