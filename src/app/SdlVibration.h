#pragma once

#include "host/Vibration.h"

struct _SDL_GameController;

namespace ludo {

// Vibration on a desktop: the rumble of the first game controller, when one is connected;
// nothing otherwise.
class SdlVibration final : public Vibration {
 public:
  static constexpr int BUZZ_MILLISECONDS = 200;

  SdlVibration();
  ~SdlVibration() override;
  SdlVibration(const SdlVibration&) = delete;
  SdlVibration& operator=(const SdlVibration&) = delete;

  void Vibrate() override;
  // Starts SDL's game-controller support and picks up a connected controller. It takes a few
  // milliseconds, so the program calls it once its first frame is on screen; until then nothing
  // vibrates.
  void StartControllers();
  // Picks a controller up when one is plugged in, drops it when it goes.
  void OnDevicesChanged();

 private:
  _SDL_GameController* controller = nullptr;
  bool started = false;
};

}  // namespace ludo
