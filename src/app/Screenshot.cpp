/*
 * Writes RGBA pixels as PNG files, either from a picture held in memory or read back from the
 * renderer's current target. Both functions refuse an empty source before writing, return false on
 * failure and put the reason in `error`, which they leave alone on success.
 */
#include "app/Screenshot.h"

#include <SDL.h>
#include <cmath>

// The PNG writer is compiled here, private to this file; reading images back is not needed.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app/Letterbox.h"
#include "runtime/World.h"

namespace ludo {

bool SavePicture(const Picture& picture, const std::string& file, std::string& error) {
  // The writer reads width * height * 4 bytes, so a shorter buffer would be read past its end.
  // Widening to size_t first keeps the product from overflowing int.
  if (picture.Empty() || picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4) {
    error = "the picture has no pixels";
    return false;
  }
  if (stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4) == 0) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

bool SaveScreenshot(SDL_Renderer* renderer, const Letterbox& box, const std::string& file, std::string& error) {
  const SDL_Rect area{static_cast<int>(std::lround(box.offset.x)), static_cast<int>(std::lround(box.offset.y)),
                      static_cast<int>(std::lround(World::SCREEN_WIDTH * box.scale)),
                      static_cast<int>(std::lround(World::SCREEN_HEIGHT * box.scale))};
  if (area.w <= 0 || area.h <= 0) {
    error = "nothing drawn";
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  if (!ok) error = SDL_GetError();
  // Passes the surface's pitch because its rows may be padded. Testing `ok` first keeps SDL's
  // message when the read failed.
  if (ok && stbi_write_png(file.c_str(), area.w, area.h, 4, surface->pixels, surface->pitch) == 0) {
    ok = false;
    error = "cannot write " + file;
  }
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace ludo
