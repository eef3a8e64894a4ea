#pragma once

#include "contracts/Sounds.h"

namespace ludo {

// The sound manager as the screens use it; it provides itself under this type in the world's
// services for the whole run.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // The effect, when the music switch is on, and the vibration that goes with some effects.
  virtual void PlaySound(Sounds sound) = 0;
  // In game, or with the music switched off, the music stops; otherwise it plays.
  virtual void UpdateSounds(bool ingame) = 0;
};

}  // namespace ludo
