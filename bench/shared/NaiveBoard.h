#pragma once

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace ludo {

// What the front-end figures are compared with: a Ludo frame drawn the naive way, every cell,
// token, panel and glyph cleared and drawn again each frame.
class NaiveBoard {
 public:
  // Needs SDL video; opens the font library for the panel glyphs.
  explicit NaiveBoard(SDL_Renderer* renderer);
  ~NaiveBoard();
  NaiveBoard(const NaiveBoard&) = delete;
  NaiveBoard& operator=(const NaiveBoard&) = delete;

  // Draws the whole frame (the tokens a little further on each frame) and presents it.
  void DrawFrame(int frame);

 private:
  SDL_Renderer* renderer;
  _TTF_Font* font = nullptr;
  std::vector<SDL_Texture*> glyphs;
  SDL_Texture* token = nullptr;
};

}  // namespace ludo
