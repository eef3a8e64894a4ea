#include "app/AudioMixer.h"

#include <algorithm>
#include <limits>

namespace ludo {

bool AudioMixer::Playable(const SoundPtr& clip) {
  return clip && !clip->samples.empty() && clip->sampleRate == SAMPLE_RATE && clip->channels == 1;
}

bool AudioMixer::PlayEffect(const SoundPtr& clip) {
  if (!Playable(clip)) return false;
  for (std::size_t i = MUSIC + 1; i < VOICES; ++i) {
    if (voices[i].clip) continue;
    voices[i] = {clip, 0};
    return true;
  }
  return false;
}

bool AudioMixer::PlayMusic(const SoundPtr& clip) {
  if (!Playable(clip)) return false;
  voices[MUSIC] = {clip, 0};
  return true;
}

void AudioMixer::StopMusic() { voices[MUSIC] = {}; }

std::size_t AudioMixer::EffectsPlaying() const {
  return static_cast<std::size_t>(
      std::count_if(voices.begin() + MUSIC + 1, voices.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

void AudioMixer::SetVolume(float volume) { gain = std::clamp(volume, 0.0f, 1.0f); }

void AudioMixer::Mix(std::int16_t* out, std::size_t frames) {
  constexpr int LOW = std::numeric_limits<std::int16_t>::min();
  constexpr int HIGH = std::numeric_limits<std::int16_t>::max();
  for (std::size_t frame = 0; frame < frames; ++frame) {
    int sum = 0;
    for (std::size_t i = 0; i < VOICES; ++i) {
      Voice& voice = voices[i];
      if (!voice.clip) continue;
      const std::vector<std::int16_t>& samples = voice.clip->samples;
      sum += samples[voice.position];
      if (++voice.position < samples.size()) continue;
      if (i == MUSIC) {
        voice.position = 0;
      } else {
        voice = {};
      }
    }
    out[frame] = static_cast<std::int16_t>(std::clamp(static_cast<int>(static_cast<float>(sum) * gain), LOW, HIGH));
  }
}

}  // namespace ludo
