/*
 * Hands SDL a terminated copy of the text, and turns a refusal into a logged warning and false.
 */
#include "app/SdlClipboard.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <string>

namespace ludo {

bool SdlClipboard::SetText(std::string_view text) {
  if (SDL_SetClipboardText(std::string(text).c_str()) == 0) return true;
  spdlog::warn("the clipboard took no text: {}", SDL_GetError());
  return false;
}

}  // namespace ludo
