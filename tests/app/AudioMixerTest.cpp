/*
 * Checks the mixer by comparing exact output samples, and the SDL output by letting a real device
 * thread pull from it. The mixer tests need no device: they build clips with Clip or Streamed,
 * hand them to the mixer, and call Mix themselves through Mixed. Each such call moves the playing
 * voices on, so the order of calls within a test decides what the next one hears.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "app/AudioMixer.h"
#include "app/SdlAudioOutput.h"

namespace ludo {
namespace {

// The defaults are the rate and the single channel that the mixer accepts; other values serve to
// build clips it must refuse.
SoundPtr Clip(std::vector<std::int16_t> samples, int sampleRate = AudioMixer::SAMPLE_RATE, int channels = 1) {
  auto clip = std::make_shared<Sound>();
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  clip->samples = std::move(samples);
  return clip;
}

std::vector<std::int16_t> Mixed(AudioMixer& mixer, std::size_t frames) {
  // The buffer starts at 123 instead of 0, so a frame that Mix leaves unwritten shows up and
  // cannot pass for silence.
  std::vector<std::int16_t> out(frames, 123);
  mixer.Mix(out.data(), frames);
  return out;
}

using Samples = std::vector<std::int16_t>;

// Music made as it plays: the given samples, read through a stream as the synthesiser's are.
class ListStream final : public SampleStream {
 public:
  explicit ListStream(Samples s) : samples(std::move(s)) {}
  // Near the end it hands out fewer samples than asked for, and 0 once all are read, until Rewind.
  // The position never exceeds the size, so the unsigned subtraction cannot wrap.
  std::size_t Read(std::int16_t* out, std::size_t count) override {
    const std::size_t take = std::min(count, samples.size() - position);
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(position), take, out);
    position += take;
    return take;
  }
  void Rewind() override { position = 0; }

 private:
  Samples samples;
  std::size_t position = 0;
};

// The clip holds a factory, not a stream: each call makes a new ListStream with its own copy,
// starting at the first sample. The length is given separately, so a test can announce samples
// that the stream does not deliver.
SoundPtr Streamed(Samples samples, std::size_t length) {
  auto clip = std::make_shared<Sound>();
  clip->stream = [samples] { return std::make_unique<ListStream>(samples); };
  clip->streamLength = length;
  return clip;
}

TEST(AudioMixer, EffectsOverlapTheMusicLoopsAndLoudSumsStopAtTheLimit) {
  struct Case {
    const char* what;
    std::vector<Samples> effects;
    Samples music;
    float volume;
    Samples expected;
  };
  // The length of the expected list also sets how many frames are mixed. At volume 0.5 the sums
  // 110, 210 and 10 become 55, 105 and 5; two effects at 30000 add up to 60000 and stop at 32767.
  const Case cases[] = {
      {"silence", {}, {}, 1.0f, {0, 0, 0}},
      {"one effect, then its voice is free", {{100, 200}}, {}, 1.0f, {100, 200, 0}},
      {"two effects add up", {{100, 200}, {10, 20, 30}}, {}, 1.0f, {110, 220, 30}},
      {"the music loops", {}, {1, 2}, 1.0f, {1, 2, 1, 2, 1}},
      {"music under an effect", {{100}}, {1, 2}, 1.0f, {101, 2, 1}},
      {"loud sums are clamped", {{30000, -30000}, {30000, -30000}}, {}, 1.0f, {32767, -32768}},
      {"volume scales everything", {{100, 200}}, {10, 10}, 0.5f, {55, 105, 5}},
      {"volume is kept within 0..1", {{100}}, {}, 7.0f, {100}},
  };
  for (const Case& c : cases) {
    AudioMixer mixer;
    mixer.SetVolume(c.volume);
    for (const Samples& effect : c.effects) EXPECT_TRUE(mixer.PlayEffect(Clip(effect))) << c.what;
    if (!c.music.empty()) {
      EXPECT_TRUE(mixer.PlayMusic(Clip(c.music))) << c.what;
    }
    EXPECT_EQ(Mixed(mixer, c.expected.size()), c.expected) << c.what;
  }
}

TEST(AudioMixer, StreamedMusicLoopsUnderTheEffectsAcrossMixBlocks) {
  AudioMixer mixer;
  ASSERT_TRUE(mixer.PlayMusic(Streamed({1, 2, 3}, 3)));
  ASSERT_TRUE(mixer.PlayEffect(Clip({100, 100})));
  // The effect covers two frames only: 100 + 1 and 100 + 2, then the music goes on alone and
  // starts over after each 3.
  EXPECT_EQ(Mixed(mixer, 7), (Samples{101, 102, 3, 1, 2, 3, 1}));
  // A device asking for more than one block at a time hears no seam.
  const Samples twoBlocks = Mixed(mixer, 2000);
  // Seven frames have been taken from a loop of three, so the next sample is the second: i = 0
  // gives 1 % 3 + 1 = 2, then 3, then 1.
  for (std::size_t i = 0; i < twoBlocks.size(); ++i) ASSERT_EQ(twoBlocks[i], static_cast<std::int16_t>((i + 1) % 3 + 1)) << i;
  mixer.StopMusic();
  EXPECT_FALSE(mixer.IsMusicPlaying());
  EXPECT_EQ(Mixed(mixer, 2), (Samples{0, 0}));

  // A stream with nothing in it is silence, not a device thread stuck rewinding it.
  ASSERT_TRUE(mixer.PlayMusic(Streamed({}, 5)));
  EXPECT_EQ(Mixed(mixer, 3), (Samples{0, 0, 0}));
  EXPECT_FALSE(mixer.PlayEffect(Streamed({1}, 1))) << "effects overlap, so they are held whole";
}

TEST(AudioMixer, RefusesClipsItCannotPlayAndEffectsBeyondItsVoices) {
  AudioMixer mixer;
  EXPECT_FALSE(mixer.PlayEffect(nullptr));
  EXPECT_FALSE(mixer.PlayEffect(Clip({})));
  EXPECT_FALSE(mixer.PlayEffect(Clip({1}, 22050)));
  EXPECT_FALSE(mixer.PlayMusic(Clip({1, 2}, AudioMixer::SAMPLE_RATE, 2)));
  EXPECT_FALSE(mixer.IsMusicPlaying());

  // The music takes one voice, which leaves VOICES - 1 for effects. Their two samples are used up
  // by the two frames mixed below.
  ASSERT_TRUE(mixer.PlayMusic(Clip({0})));
  for (std::size_t i = 1; i < AudioMixer::VOICES; ++i) EXPECT_TRUE(mixer.PlayEffect(Clip({1, 1})));
  EXPECT_FALSE(mixer.PlayEffect(Clip({1}))) << "every effect voice is busy";
  EXPECT_EQ(mixer.EffectsPlaying(), AudioMixer::VOICES - 1);
  Mixed(mixer, 2);
  EXPECT_EQ(mixer.EffectsPlaying(), 0U) << "finished effects give their voices back";
  EXPECT_TRUE(mixer.IsMusicPlaying());
  mixer.StopMusic();
  EXPECT_FALSE(mixer.IsMusicPlaying());
}

// On SDL's dummy audio driver the device pulls samples on its own thread, as real hardware does.
TEST(SdlAudioOutput, PlaysThroughTheDeviceThread) {
  // The driver has to be chosen before SDL_Init, which reads this variable when it opens the audio
  // subsystem.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  {
    // The inner block destroys the output before SDL_Quit shuts down the audio subsystem under it.
    SdlAudioOutput audio;
    ASSERT_TRUE(audio.Ok());
    audio.PlayMusic("music", Clip(Samples(441, 5)));
    EXPECT_TRUE(audio.IsMusicPlaying());
    for (int i = 0; i < 20; ++i) audio.PlayEffect("tap", Clip(Samples(64, 100)));
    // Long enough to run past the end of the 441 samples at any rate above 4410 a second, so music
    // that still plays must have looped.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(audio.IsMusicPlaying()) << "the music loops";
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
  }
  SDL_Quit();
}

}  // namespace
}  // namespace ludo
