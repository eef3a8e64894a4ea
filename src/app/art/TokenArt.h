#pragma once

#include <string>

#include "runtime/Picture.h"

namespace ludo {

// Tokens in the three token styles, and the life icons of a seat panel.
class TokenArt {
 public:
  static constexpr int STYLES = 3;

  // style 0: a classic map pin; 1: a flat disc with a star; 2: a chess-like pawn. Named
  // "Tokens/<style>/<COLOR>" unless another name is given.
  [[nodiscard]] static PicturePtr Token(int style, int color, std::string name = {});
  // The ring that pulses under a token that may move; white, tinted by the game.
  [[nodiscard]] static PicturePtr ActiveTokenEffect();
  [[nodiscard]] static PicturePtr Life(bool filled);
  // The mark over a seat whose player left the table.
  [[nodiscard]] static PicturePtr PlayerLeft(int color);
  // The plate under a seat's score.
  [[nodiscard]] static PicturePtr ScorePlate(int color);
};

}  // namespace ludo
