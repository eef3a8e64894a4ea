#pragma once

#include <string>

namespace ludo {

// Opens an address in the user's external browser.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace ludo
