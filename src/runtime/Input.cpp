#include "runtime/Input.h"

#include <algorithm>

namespace ludo {

bool Input::GetKeyDown(Key key) const { return std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end(); }

void Input::BeginFrame() {
  pointerEvents = std::move(queued);
  queued.clear();
  keysDown = std::move(queuedKeys);
  queuedKeys.clear();
  textTyped = std::move(queuedText);
  queuedText.clear();
  pointerWentDown = false;
  pointerWentUp = false;
  for (const PointerEvent& event : pointerEvents) {
    pointerPosition = event.position;
    if (event.kind == PointerEvent::Kind::Down) {
      pointerWentDown = true;
      pointerPressed = true;
    } else if (event.kind == PointerEvent::Kind::Up) {
      pointerWentUp = true;
      pointerPressed = false;
    }
  }
}

}  // namespace ludo
