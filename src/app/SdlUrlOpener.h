#pragma once

#include <string>
#include <string_view>

#include "host/UrlOpener.h"

namespace ludo {

// Opens web addresses in the desktop's browser through SDL. Only http and https addresses are
// handed over: an address may come from a server answer, and another scheme (file, a custom
// handler) would let that answer open local files or start other programs.
class SdlUrlOpener final : public UrlOpener {
 public:
  void OpenUrl(const std::string& url) override;

  [[nodiscard]] static bool IsWebAddress(std::string_view url);
};

}  // namespace ludo
