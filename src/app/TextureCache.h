#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "runtime/Picture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ludo {

class Resources;

// Textures made from pictures on first draw and kept while the picture lives; a picture whose
// revision changed is uploaded again. Once uploaded, a picture the resources made gives its pixels
// back to them, since the texture holds a copy. Also holds the white rounded shapes that panels are
// tinted from.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // nullptr for an empty picture or when the upload fails. The resources release the pixels of
  // what they made once it is uploaded, and make them again should it need uploading anew.
  SDL_Texture* ForPicture(const PicturePtr& picture, Resources& resources);
  // A white rounded rectangle of that size in pixels, anti-aliased.
  SDL_Texture* RoundedPanel(int width, int height, int radius);
  // Forgets textures of pictures that no longer exist and panels not drawn for a while.
  void EndFrame();
  [[nodiscard]] std::size_t Size() const { return pictures.size() + panels.size(); }

 private:
  struct PictureEntry {
    std::weak_ptr<const Picture> picture;
    std::uint64_t revision = 0;
    SDL_Texture* texture = nullptr;
  };
  struct PanelEntry {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
  };

  SDL_Texture* Upload(const Picture& picture);

  SDL_Renderer* renderer;
  std::map<const Picture*, PictureEntry> pictures;
  std::map<std::tuple<int, int, int>, PanelEntry> panels;
  std::uint64_t frame = 0;
};

}  // namespace ludo
