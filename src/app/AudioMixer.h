#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "runtime/Sound.h"

namespace ludo {

// Mixes the clips that play at once into one mono 16-bit stream: effects on free voices, so that
// they overlap, and the music looping on a voice of its own, held whole or made as it plays. It
// holds no lock: the audio device calls Mix on its own thread while the owner keeps the device
// locked around every other call, and Mix allocates nothing.
class AudioMixer {
 public:
  static constexpr int SAMPLE_RATE = 44100;
  static constexpr std::size_t VOICES = 16;  // the music's voice and 15 for effects

  // False when the clip is not mono at SAMPLE_RATE or is streamed (it is not played), or every
  // effect voice is busy (the new effect is dropped: the ones playing are already being heard).
  bool PlayEffect(const SoundPtr& clip);
  bool PlayMusic(const SoundPtr& clip);
  void StopMusic();
  [[nodiscard]] bool IsMusicPlaying() const { return voices[MUSIC].clip != nullptr; }
  [[nodiscard]] std::size_t EffectsPlaying() const;
  void SetVolume(float volume);

  // Fills `frames` samples; finished effects give their voice back.
  void Mix(std::int16_t* out, std::size_t frames);

 private:
  static constexpr std::size_t MUSIC = 0;
  struct Voice {
    SoundPtr clip;
    std::size_t position = 0;
  };
  // Samples of streamed music mixed at a time.
  static constexpr std::size_t MUSIC_BLOCK = 512;

  [[nodiscard]] static bool Playable(const SoundPtr& clip);
  // The next `frames` (at most MUSIC_BLOCK) samples of streamed music into musicBlock, looping.
  void ReadMusic(std::size_t frames);
  void MixBlock(std::int16_t* out, std::size_t frames);

  std::array<Voice, VOICES> voices{};
  std::unique_ptr<SampleStream> music;  // the music's reader when it is streamed
  std::array<std::int16_t, MUSIC_BLOCK> musicBlock{};
  float gain = 1.0f;
};

}  // namespace ludo
