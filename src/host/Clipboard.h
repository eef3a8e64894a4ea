#pragma once

#include <string_view>

namespace ludo {

// The desktop's clipboard: what a phone would hand to its share sheet is put here for the user to
// paste into a chat of their choice.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False when the desktop refused the text.
  virtual bool SetText(std::string_view text) = 0;
};

}  // namespace ludo
