/*
 * Adds the playing clips together sample by sample, scales the sum by the volume and clips it to
 * 16 bits. Voice 0 carries the music and the rest carry effects. Streamed music still occupies
 * voice 0, but its samples come through musicBlock, which ReadMusic refills before each block is
 * mixed.
 */
#include "app/AudioMixer.h"

#include <algorithm>
#include <limits>

namespace ludo {

// Nothing here resamples or folds channels, so other formats are turned away. The length test lets
// MixBlock read a clip's first sample before checking for its end.
bool AudioMixer::Playable(const SoundPtr& clip) {
  return clip && clip->Length() > 0 && clip->sampleRate == SAMPLE_RATE && clip->channels == 1;
}

bool AudioMixer::PlayEffect(const SoundPtr& clip) {
  if (!Playable(clip) || clip->stream) return false;
  for (std::size_t i = MUSIC + 1; i < VOICES; ++i) {
    if (voices[i].clip) continue;
    voices[i] = {clip, 0};
    return true;
  }
  return false;
}

bool AudioMixer::PlayMusic(const SoundPtr& clip) {
  if (!Playable(clip)) return false;
  // The reader is opened before anything is replaced, so a stream that fails to open leaves the
  // current music playing.
  std::unique_ptr<SampleStream> reader = clip->stream ? clip->stream() : nullptr;
  if (clip->stream && !reader) return false;
  voices[MUSIC] = {clip, 0};
  music = std::move(reader);
  return true;
}

void AudioMixer::StopMusic() {
  voices[MUSIC] = {};
  music.reset();
}

std::size_t AudioMixer::EffectsPlaying() const {
  return static_cast<std::size_t>(
      std::count_if(voices.begin() + MUSIC + 1, voices.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

void AudioMixer::SetVolume(float volume) { gain = std::clamp(volume, 0.0f, 1.0f); }

void AudioMixer::ReadMusic(std::size_t frames) {
  std::size_t read = 0;
  // Loops as often as needed: a 200-sample stream fills a 512-frame block as 200, 200 and 112. A
  // second empty read right after rewinding ends the loop, which would otherwise spin forever, and
  // the remainder is zeroed.
  while (read < frames) {
    std::size_t got = music->Read(musicBlock.data() + read, frames - read);
    if (got == 0) {
      // The end of the loop: on from its start; a stream with nothing in it stays silent.
      music->Rewind();
      got = music->Read(musicBlock.data() + read, frames - read);
      if (got == 0) break;
    }
    read += got;
  }
  std::fill(musicBlock.begin() + static_cast<std::ptrdiff_t>(read), musicBlock.begin() + static_cast<std::ptrdiff_t>(frames),
            std::int16_t{0});
}

void AudioMixer::Mix(std::int16_t* out, std::size_t frames) {
  // Cut to the size of musicBlock: 1200 frames become 512, 512 and 176.
  for (std::size_t done = 0; done < frames; done += MUSIC_BLOCK)
    MixBlock(out + done, std::min(MUSIC_BLOCK, frames - done));
}

void AudioMixer::MixBlock(std::int16_t* out, std::size_t frames) {
  constexpr int LOW = std::numeric_limits<std::int16_t>::min();
  constexpr int HIGH = std::numeric_limits<std::int16_t>::max();
  if (music) ReadMusic(frames);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    int sum = music ? musicBlock[frame] : 0;
    for (std::size_t i = 0; i < VOICES; ++i) {
      Voice& voice = voices[i];
      if (!voice.clip || (i == MUSIC && music)) continue;
      const std::vector<std::int16_t>& samples = voice.clip->samples;
      sum += samples[voice.position];
      if (++voice.position < samples.size()) continue;
      if (i == MUSIC) {
        voice.position = 0;
      } else {
        voice = {};
      }
    }
    // Clamped after the gain, so two samples of 30000 at half volume give 30000 undistorted. The
    // int sum has ample room for 16 voices at full scale.
    out[frame] = static_cast<std::int16_t>(std::clamp(static_cast<int>(static_cast<float>(sum) * gain), LOW, HIGH));
  }
}

}  // namespace ludo
