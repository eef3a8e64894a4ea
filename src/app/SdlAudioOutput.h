#pragma once

#include <map>
#include <string_view>
#include <utility>

#include "host/AudioOutput.h"

struct Mix_Chunk;

namespace ludo {

// The speaker through SDL_mixer: effects on free channels, so that they overlap, and the music
// looping on a channel of its own. Silent, but harmless, when no audio device could be opened.
class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  [[nodiscard]] bool Ok() const { return open; }
  void PlayEffect(std::string_view name, const SoundPtr& clip) override;
  void PlayMusic(std::string_view name, const SoundPtr& clip) override;
  void StopMusic() override;
  [[nodiscard]] bool IsMusicPlaying() const override;
  void SetVolume(float volume) override;

 private:
  Mix_Chunk* ChunkFor(std::string_view name, const SoundPtr& clip);

  bool open = false;
  bool musicStarted = false;
  // Chunks point into the clips' samples, so each clip is kept alive with its chunk.
  std::map<const Sound*, std::pair<SoundPtr, Mix_Chunk*>> chunks;
};

}  // namespace ludo
