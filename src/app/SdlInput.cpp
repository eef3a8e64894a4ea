/*
 * Translates one SDL event at a time into a queued call on the runtime's Input and tells the
 * caller whether it was used, ignored or a request to quit. Pointer positions go through the
 * window's letterbox first. Keys go through a fixed table without letters, since typed characters
 * come in as text events. SyncTextInput stands apart from the events and makes SDL's text input
 * follow the world's focused field.
 */
#include "app/SdlInput.h"

#include <SDL.h>

#include "runtime/Input.h"
#include "runtime/World.h"

namespace ludo {

namespace {
// Leaves key untouched when it returns false, so the caller must test the result before using it.
bool KeyFor(SDL_Keycode code, Key& key) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = Key::Back; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Enter; return true;
    case SDLK_BACKSPACE: key = Key::Backspace; return true;
    case SDLK_DELETE: key = Key::Delete; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_HOME: key = Key::Home; return true;
    case SDLK_END: key = Key::End; return true;
    case SDLK_TAB: key = Key::Tab; return true;
    default: break;
  }
  // Digits arrive as keys too, so that screens without a text field (the OTP keypad) hear them.
  if (code >= SDLK_0 && code <= SDLK_9) {
    key = CharKey(static_cast<char>('0' + (code - SDLK_0)));
    return true;
  }
  // SDL numbers the keypad 1 to 9 and then 0, so zero needs its own test below. SDLK_KP_3 gives
  // '1' + 2, which is '3'.
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
    key = CharKey(static_cast<char>('1' + (code - SDLK_KP_1)));
    return true;
  }
  if (code == SDLK_KP_0) {
    key = CharKey('0');
    return true;
  }
  return false;
}

Vec2 Logical(const Letterbox& box, int x, int y) {
  return box.ToLogical({static_cast<float>(x), static_cast<float>(y)});
}
}  // namespace

SdlInput::Outcome SdlInput::Feed(const SDL_Event& event, Input& input, const Letterbox& windowBox) {
  switch (event.type) {
    case SDL_QUIT: return Outcome::Quit;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) return Outcome::Ignored;
      input.QueuePointerDown(Logical(windowBox, event.button.x, event.button.y));
      return Outcome::Handled;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return Outcome::Ignored;
      input.QueuePointerUp(Logical(windowBox, event.button.x, event.button.y));
      return Outcome::Handled;
    // Moves are queued whether or not a button is held.
    case SDL_MOUSEMOTION:
      input.QueuePointerMove(Logical(windowBox, event.motion.x, event.motion.y));
      return Outcome::Handled;
    case SDL_TEXTINPUT:
      input.QueueText(event.text.text);
      return Outcome::Handled;
    case SDL_KEYDOWN: {
      Key key{};
      if (!KeyFor(event.key.keysym.sym, key)) return Outcome::Ignored;
      input.QueueKeyDown(key);
      return Outcome::Handled;
    }
    default: return Outcome::Ignored;
  }
}

void SdlInput::SyncTextInput(const World& world) {
  const bool wanted = world.FocusedInput() != nullptr;
  // Comparing with SDL's current state first means SDL is called only on a change, however often
  // this runs.
  if (wanted && !SDL_IsTextInputActive()) SDL_StartTextInput();
  if (!wanted && SDL_IsTextInputActive()) SDL_StopTextInput();
}

}  // namespace ludo
