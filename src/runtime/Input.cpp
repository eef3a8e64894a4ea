#include "runtime/Input.h"

#include <algorithm>

namespace ludo {

bool Input::GetKeyDown(Key key) const { return std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end(); }

void Input::BeginFrame() {
  pointerWentDown = false;
  pointerWentUp = false;
  // Most frames of a headless run have no input at all.
  if (queued.empty() && queuedKeys.empty() && queuedText.empty() && pointerEvents.empty() && keysDown.empty() &&
      textTyped.empty())
    return;
  pointerEvents = std::move(queued);
  queued.clear();
  keysDown = std::move(queuedKeys);
  queuedKeys.clear();
  textTyped = std::move(queuedText);
  queuedText.clear();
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
