/*
 * Draws one fixed Ludo scene in immediate mode as a heavy yardstick for the benchmarks. The
 * constructor renders the glyphs and the token into textures once, so DrawFrame spends its time on
 * fills and copies, not on font work. The textures belong to the renderer passed in, which must
 * therefore outlive the board.
 */
#include "shared/NaiveBoard.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "app/FontCache.h"

namespace ludo {

NaiveBoard::NaiveBoard(SDL_Renderer* r) : renderer(r) {
  TTF_Init();
  font = TTF_OpenFont(FontCache::FindFontFile(false).c_str(), 22);
  // Runs from 'A' (65) to 'h' (104), all single-byte characters and so valid UTF-8; without a font
  // no glyphs are made.
  for (char c = 'A'; c < 'A' + 40 && font; ++c) {
    const char text[2] = {c, 0};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    glyphs.push_back(SDL_CreateTextureFromSurface(renderer, s));
    SDL_FreeSurface(s);
  }
  SDL_Surface* tokenSurface = SDL_CreateRGBSurfaceWithFormat(0, 32, 40, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(tokenSurface, nullptr, SDL_MapRGBA(tokenSurface->format, 200, 40, 40, 255));
  token = SDL_CreateTextureFromSurface(renderer, tokenSurface);
  SDL_FreeSurface(tokenSurface);
}

NaiveBoard::~NaiveBoard() {
  for (SDL_Texture* g : glyphs) SDL_DestroyTexture(g);
  SDL_DestroyTexture(token);
  // The font has to be closed while the font library is still initialised.
  if (font) TTF_CloseFont(font);
  TTF_Quit();
}

void NaiveBoard::DrawFrame(int frame) {
  SDL_SetRenderDrawColor(renderer, 18, 24, 48, 255);
  SDL_RenderClear(renderer);
  for (int i = 0; i < 225; ++i) {
    // A 15 by 15 grid: cell 16 is column 1, row 1, at (44, 234).
    const SDL_Rect cell{10 + (i % 15) * 34, 200 + (i / 15) * 34, 34, 34};
    SDL_SetRenderDrawColor(renderer, 150, 150, 160, 255);
    SDL_RenderFillRect(renderer, &cell);
    const SDL_Rect inner{cell.x + 1, cell.y + 1, 32, 32};
    SDL_SetRenderDrawColor(renderer, (i * 37) % 255, 200, 255 - (i * 11) % 255, 255);
    SDL_RenderFillRect(renderer, &inner);
  }
  for (int t = 0; t < 16; ++t) {
    // The remainder wraps x within 40 to 499 for non-negative frames, so a 32-pixel token stays
    // inside 540.
    const SDL_Rect at{40 + (t * 31 + frame) % 460, 220 + t * 30, 32, 40};
    SDL_RenderCopy(renderer, token, nullptr, &at);
  }
  for (int p = 0; p < 4; ++p) {
    const SDL_Rect panel{20 + p * 130, 760, 120, 140};
    SDL_SetRenderDrawColor(renderer, 90, 40, 160, 255);
    SDL_RenderFillRect(renderer, &panel);
  }
  for (std::size_t g = 0; g < glyphs.size(); ++g) {
    int w = 0, h = 0;
    SDL_QueryTexture(glyphs[g], nullptr, nullptr, &w, &h);
    const SDL_Rect at{20 + static_cast<int>(g % 20) * 24, 60 + static_cast<int>(g / 20) * 40, w, h};
    SDL_RenderCopy(renderer, glyphs[g], nullptr, &at);
  }
  SDL_RenderPresent(renderer);
}

}  // namespace ludo
