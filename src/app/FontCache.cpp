/*
 * Turns texts into white textures and keeps them for reuse. Render looks a text up by its content,
 * size, style, box and alignment; on a miss it fits the text into lines, draws it with a cached
 * font and stores the texture. The fitting calls back into Width and LineHeight, so measuring and
 * drawing share the same fonts. EndFrame advances the counter by which unused textures age out, so
 * it belongs once after each drawn frame.
 */
#include "app/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <spdlog/spdlog.h>

namespace ludo {

namespace {
constexpr std::uint64_t TEXT_KEEP_FRAMES = 120;
constexpr int MIN_PIXEL_SIZE = 4;
constexpr int MAX_PIXEL_SIZE = 256;
constexpr std::array<const char*, 4> FONT_FOLDERS{"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                                                  "/usr/share/fonts/dejavu", "/usr/local/share/fonts"};
}  // namespace

std::string FontCache::FindFontFile(bool bold) {
  const char* fileName = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* folder : FONT_FOLDERS) {
    // With an error code, a missing folder just counts as no match instead of throwing.
    std::error_code error;
    const std::filesystem::path candidate = std::filesystem::path(folder) / fileName;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
  }
  return {};
}

FontCache::FontCache(SDL_Renderer* r) : renderer(r) {
  if (TTF_Init() != 0) {
    spdlog::error("font library did not start: {}", TTF_GetError());
    return;
  }
  ttfStarted = true;
  regularFile = FindFontFile(false);
  boldFile = FindFontFile(true);
  // Without a bold file, bold texts are drawn in the regular weight.
  if (boldFile.empty()) boldFile = regularFile;
  if (regularFile.empty()) spdlog::error("no DejaVu Sans font found; texts will not be drawn");
}

FontCache::~FontCache() {
  // Textures and fonts are released before TTF_Quit, since fonts must not outlive the library.
  for (auto& [key, entry] : texts) SDL_DestroyTexture(entry.made.texture);
  for (auto& [key, font] : fonts) TTF_CloseFont(font);
  if (ttfStarted) TTF_Quit();
}

TTF_Font* FontCache::Font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont((bold ? boldFile : regularFile).c_str(), pixelSize);
  if (!font) spdlog::warn("font of size {} not opened: {}", pixelSize, TTF_GetError());
  // A failed open is stored as null too, so each size and weight is tried and warned about once.
  fonts[key] = font;
  return font;
}

int FontCache::PixelSize(float fontSize) {
  // Rounds, then clamps: 17.6 gives 18, 2 gives 4 and 300 gives 256.
  return std::clamp(static_cast<int>(std::lround(fontSize)), MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
}

float FontCache::Width(std::string_view line, float fontSize, bool bold) {
  TTF_Font* font = Ok() ? Font(PixelSize(fontSize), bold) : nullptr;
  int width = 0;
  // The copy gives the library the terminating zero that a string view may lack.
  if (!font || line.empty() || TTF_SizeUTF8(font, std::string(line).c_str(), &width, nullptr) != 0) return 0;
  return static_cast<float>(width);
}

float FontCache::LineHeight(float fontSize, bool bold) {
  TTF_Font* font = Ok() ? Font(PixelSize(fontSize), bold) : nullptr;
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0;
}

FontCache::TextTexture FontCache::Render(std::string_view text, int pixelSize, bool bold, bool wrap,
                                         TextLayout::Box box, TextAlign align) {
  if (text.empty() || !Ok()) return {};
  const int size = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
  const int boxWidth = static_cast<int>(std::lround(std::max(box.width, 0.0f)));
  const int boxHeight = static_cast<int>(std::lround(std::max(box.height, 0.0f)));
  // The one byte past the limit keeps an overlong text from sharing an entry with its prefix of
  // exactly the limit.
  TextKey key{std::string(text.substr(0, TextLayout::MAX_TEXT_BYTES + 1)), size, bold, wrap, boxWidth, boxHeight,
              static_cast<int>(align)};
  if (auto it = texts.find(key); it != texts.end()) {
    it->second.lastUsed = frame;
    return it->second.made;
  }
  TTF_Font* font = Font(size, bold);
  if (!font) return {};
  // Broken into lines here, so the font library only breaks at the newlines of the fitted text.
  const std::string shown = TextLayout::FitText(text, static_cast<float>(size), bold, wrap,
                                                {static_cast<float>(boxWidth), static_cast<float>(boxHeight)}, *this);
  if (shown.empty()) return {};
  // Alignment is a setting of the shared font, so it is set again before each drawing.
  TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!surface) return {};
  TextTexture made{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  // Failures are not stored, so the next call tries again.
  if (!made.texture) return {};
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  texts.emplace(std::move(key), TextEntry{made, frame});
  return made;
}

void FontCache::EndFrame() {
  ++frame;
  std::erase_if(texts, [this](auto& item) {
    // A text last used at frame 10 goes when the counter reaches 130.
    if (frame - item.second.lastUsed < TEXT_KEEP_FRAMES) return false;
    SDL_DestroyTexture(item.second.made.texture);
    return true;
  });
}

}  // namespace ludo
