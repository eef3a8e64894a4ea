#pragma once

#include <SDL_audio.h>

#include <string_view>

#include "app/AudioMixer.h"
#include "host/AudioOutput.h"

namespace ludo {

// The speaker through SDL's audio device, mixing our own clips (they are synthesised, so no
// decoder library is needed). Silent, but harmless, when no audio device could be opened.
class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  [[nodiscard]] bool Ok() const { return device != 0; }
  void PlayEffect(std::string_view name, const SoundPtr& clip) override;
  void PlayMusic(std::string_view name, const SoundPtr& clip) override;
  void StopMusic() override;
  [[nodiscard]] bool IsMusicPlaying() const override;
  void SetVolume(float volume) override;

 private:
  static void Fill(void* self, Uint8* stream, int length);

  // Holds the device's lock while it lives, so that the mixer is never read and changed at once.
  class Locked {
   public:
    explicit Locked(SDL_AudioDeviceID id) : device(id) { SDL_LockAudioDevice(device); }
    ~Locked() { SDL_UnlockAudioDevice(device); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

   private:
    SDL_AudioDeviceID device;
  };

  SDL_AudioDeviceID device = 0;
  AudioMixer mixer;
};

}  // namespace ludo
