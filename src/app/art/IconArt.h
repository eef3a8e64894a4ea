#pragma once

#include "runtime/Picture.h"

namespace ludo {

// The program's icon for desktop menus and launchers: the board's four coloured yards, each
// with a token at home, around a die.
class IconArt {
 public:
  [[nodiscard]] static PicturePtr AppIcon(int size);
};

}  // namespace ludo
