/*
 * Lets a test follow sound without an audio device: calls become recorder lines, and the music
 * state is kept as a flag.
 */
#pragma once

#include <string>

#include "host/AudioOutput.h"
#include "host/HostRecorder.h"

namespace ludo {

// Test double: "sound: Click", "music: play Background", "music: stop", "volume: 0.50".
class RecordingAudioOutput : public AudioOutput {
 public:
  explicit RecordingAudioOutput(HostRecorder& hostRecorder) : recorder(hostRecorder) {}

  void PlayEffect(std::string_view name, const SoundPtr& clip) override;
  void PlayMusic(std::string_view name, const SoundPtr& clip) override;
  void StopMusic() override;
  [[nodiscard]] bool IsMusicPlaying() const override { return musicPlaying; }
  void SetVolume(float volume) override;

 private:
  HostRecorder& recorder;
  // Moved by PlayMusic() and StopMusic() alone; a volume of 0 leaves it as it is.
  bool musicPlaying = false;
};

}  // namespace ludo
