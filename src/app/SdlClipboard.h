#pragma once

#include <string_view>

#include "host/Clipboard.h"

namespace ludo {

// The desktop's clipboard through SDL.
class SdlClipboard final : public Clipboard {
 public:
  bool SetText(std::string_view text) override;
};

}  // namespace ludo
