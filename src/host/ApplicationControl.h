#pragma once

namespace ludo {

// Ends the program the way closing its window does (the game state's quit path runs).
class ApplicationControl {
 public:
  virtual ~ApplicationControl() = default;
  virtual void Quit() = 0;
};

}  // namespace ludo
