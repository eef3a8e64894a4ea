#pragma once

#include <string_view>

namespace ludo {

// A short message shown over the app for a moment, without taking taps.
class Toast {
 public:
  virtual ~Toast() = default;
  virtual void Show(std::string_view text) = 0;
};

}  // namespace ludo
