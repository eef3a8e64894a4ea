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
  // Picks a controller up when one is plugged in, drops it when it goes.
  void OnDevicesChanged();

 private:
  _SDL_GameController* controller = nullptr;
  bool started = false;
};

}  // namespace ludo
