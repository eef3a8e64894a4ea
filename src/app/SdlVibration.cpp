/*
 * Holds at most one open controller, which OnDevicesChanged replaces and Vibrate rumbles; until
 * StartControllers succeeds, device changes are ignored.
 */
#include "app/SdlVibration.h"

#include <SDL.h>

namespace ludo {

SdlVibration::SdlVibration() = default;

void SdlVibration::StartControllers() {
  started = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0 || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  OnDevicesChanged();
}

SdlVibration::~SdlVibration() {
  if (controller) SDL_GameControllerClose(controller);
}

void SdlVibration::OnDevicesChanged() {
  if (!started) return;
  if (controller && !SDL_GameControllerGetAttached(controller)) {
    SDL_GameControllerClose(controller);
    controller = nullptr;
  }
  // Stops at the first controller that opens; a failed open leaves the pointer null, so the next
  // device is tried.
  for (int i = 0; !controller && i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
}

void SdlVibration::Vibrate() {
  if (controller) SDL_GameControllerRumble(controller, 0xC000, 0xC000, BUZZ_MILLISECONDS);
}

}  // namespace ludo
