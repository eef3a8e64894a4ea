#pragma once

#include "app/Letterbox.h"

union SDL_Event;

namespace ludo {

class Input;
class World;

// Turns SDL events into the runtime's input: the left mouse button (and touches, which SDL
// reports as the mouse) in logical coordinates, typed text, editing keys, Escape as the back key.
class SdlInput {
 public:
  enum class Outcome { Handled, Ignored, Quit };

  // windowBox maps window coordinates (those of mouse events) to the logical screen.
  static Outcome Feed(const SDL_Event& event, Input& input, const Letterbox& windowBox);
  // Keyboard text is delivered only while an input field has the focus.
  static void SyncTextInput(const World& world);
};

}  // namespace ludo
