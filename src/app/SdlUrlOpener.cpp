/*
 * Checks an address before passing it to SDL, and logs instead of reporting back when it is
 * refused or the browser fails.
 */
#include "app/SdlUrlOpener.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <spdlog/spdlog.h>

namespace ludo {

bool SdlUrlOpener::IsWebAddress(std::string_view url) {
  const auto colon = url.find("://");
  if (colon == std::string_view::npos || colon + 3 >= url.size()) return false;
  std::string scheme(url.substr(0, colon));
  // Schemes ignore case, so "HTTPS" must pass too.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return false;
  // Control characters never belong in an address and could confuse the browser launcher.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

void SdlUrlOpener::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    spdlog::warn("not opening an address that is not a web address");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) spdlog::warn("the browser could not be opened: {}", SDL_GetError());
}

}  // namespace ludo
