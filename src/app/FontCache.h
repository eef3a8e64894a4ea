#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "runtime/Text.h"
#include "runtime/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace ludo {

// Fonts by pixel size and weight, and white textures of texts (tinted when drawn), kept while
// they are drawn; it measures texts for their layout too. The font must have the rupee sign, which
// DejaVu Sans has.
class FontCache : public TextMeasure {
 public:
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  explicit FontCache(SDL_Renderer* renderer);
  ~FontCache() override;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The first font file found of the usual places, or an empty string.
  [[nodiscard]] static std::string FindFontFile(bool bold);
  [[nodiscard]] bool Ok() const { return !regularFile.empty(); }

  // The text as its box (in pixels) shows it (see TextLayout); empty for empty text or when no font
  // is found.
  TextTexture Render(std::string_view text, int pixelSize, bool bold, bool wrap, TextLayout::Box box,
                     TextAlign align);
  [[nodiscard]] float Width(std::string_view line, float fontSize, bool bold) override;
  [[nodiscard]] float LineHeight(float fontSize, bool bold) override;
  void EndFrame();

 private:
  using TextKey = std::tuple<std::string, int, bool, bool, int, int, int>;
  struct TextEntry {
    TextTexture made;
    std::uint64_t lastUsed = 0;
  };

  TTF_Font* Font(int pixelSize, bool bold);
  [[nodiscard]] static int PixelSize(float fontSize);

  SDL_Renderer* renderer;
  bool ttfStarted = false;
  std::string regularFile;
  std::string boldFile;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  std::map<TextKey, TextEntry> texts;
  std::uint64_t frame = 0;
};

}  // namespace ludo
