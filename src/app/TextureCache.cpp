/*
 * Keeps two maps of textures: one keyed by picture address, one by panel size and radius. Both are
 * filled on demand through Upload and hold nothing for a failed upload, so the next request tries
 * again. EndFrame advances the frame counter that dates the panels and clears out stale entries
 * from both maps.
 */
#include "app/TextureCache.h"

#include <SDL.h>
#include <algorithm>
#include <spdlog/spdlog.h>

#include "app/art/Canvas.h"
#include "runtime/Resources.h"

namespace ludo {

namespace {
constexpr std::uint64_t PANEL_KEEP_FRAMES = 600;
constexpr int MAX_PANEL_SIDE = 4096;
}  // namespace

TextureCache::TextureCache(SDL_Renderer* r) : renderer(r) {}

// Textures belong to their renderer, so the cache must go before the renderer does.
TextureCache::~TextureCache() {
  for (auto& [key, entry] : pictures) SDL_DestroyTexture(entry.texture);
  for (auto& [key, entry] : panels) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::Upload(const Picture& picture) {
  // Four bytes a pixel: a 10 by 10 picture needs 400. Fewer would make SDL read past the end of
  // the buffer.
  if (picture.Empty() || picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4) return nullptr;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
  if (!texture) {
    spdlog::warn("texture for {} not made: {}", picture.name, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, picture.rgba.data(), picture.width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

SDL_Texture* TextureCache::ForPicture(const PicturePtr& picture, Resources& resources) {
  if (!picture || picture->Empty()) return nullptr;
  auto it = pictures.find(picture.get());
  // The same address may belong to a new picture once the old one died; the weak pointer tells.
  if (it != pictures.end() && (it->second.picture.lock() != picture || it->second.revision != picture->revision)) {
    SDL_DestroyTexture(it->second.texture);
    pictures.erase(it);
    it = pictures.end();
  }
  if (it == pictures.end()) {
    // The pixels may have been given back after an earlier upload, so they must be restored before
    // Upload reads them.
    if (!resources.RestorePixels(picture)) return nullptr;
    SDL_Texture* texture = Upload(*picture);
    if (!texture) return nullptr;
    it = pictures.emplace(picture.get(), PictureEntry{picture, picture->revision, texture}).first;
    resources.ReleasePixels(picture);
  }
  return it->second.texture;
}

SDL_Texture* TextureCache::RoundedPanel(int width, int height, int radius) {
  width = std::clamp(width, 1, MAX_PANEL_SIDE);
  height = std::clamp(height, 1, MAX_PANEL_SIDE);
  // A corner can't exceed half the shorter side: 100 by 40 with radius 30 becomes 20. Clamping
  // before the key is built lets equal shapes share one texture.
  radius = std::clamp(radius, 0, std::min(width, height) / 2);
  const auto key = std::make_tuple(width, height, radius);
  auto it = panels.find(key);
  if (it == panels.end()) {
    Canvas canvas(width, height);
    canvas.FillRoundedRect(0, 0, static_cast<float>(width), static_cast<float>(height), static_cast<float>(radius),
                           Canvas::Solid(colors::WHITE));
    PicturePtr shape = canvas.ToPicture("panel");
    SDL_Texture* texture = Upload(*shape);
    if (!texture) return nullptr;
    it = panels.emplace(key, PanelEntry{texture, frame}).first;
  }
  it->second.lastUsed = frame;
  return it->second.texture;
}

// A panel last drawn in frame 100 survives until the counter reaches 700, where the difference is
// no longer below 600.
void TextureCache::EndFrame() {
  ++frame;
  std::erase_if(pictures, [](auto& item) {
    if (!item.second.picture.expired()) return false;
    SDL_DestroyTexture(item.second.texture);
    return true;
  });
  std::erase_if(panels, [this](auto& item) {
    if (frame - item.second.lastUsed < PANEL_KEEP_FRAMES) return false;
    SDL_DestroyTexture(item.second.texture);
    return true;
  });
}

}  // namespace ludo
