#pragma once

#include <string_view>

#include "runtime/Sound.h"

namespace ludo {

// The speaker: short effects that may overlap, and one looping background-music track.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Plays the clip once; `name` identifies it when the clip is missing (a headless run).
  virtual void PlayEffect(std::string_view name, const SoundPtr& clip) = 0;
  virtual void PlayMusic(std::string_view name, const SoundPtr& clip) = 0;
  virtual void StopMusic() = 0;
  [[nodiscard]] virtual bool IsMusicPlaying() const = 0;
  // 0 (silent) to 1 (full), for effects and music alike.
  virtual void SetVolume(float volume) = 0;
};

}  // namespace ludo
