#pragma once

namespace ludo {

// A short buzz of the device; a desktop may flash or do nothing.
class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate() = 0;
};

}  // namespace ludo
