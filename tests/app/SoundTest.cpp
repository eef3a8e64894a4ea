#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/SoundCatalog.h"
#include "app/audio/Synth.h"
#include "runtime/Resources.h"

namespace ludo {
namespace {

// Every sample of a clip, read from its stream when it is streamed.
std::vector<std::int16_t> AllSamples(const Sound& sound) {
  if (!sound.stream) return sound.samples;
  std::vector<std::int16_t> samples(sound.streamLength + 100);
  samples.resize(sound.stream()->Read(samples.data(), samples.size()));
  return samples;
}

TEST(SoundCatalog, EveryEffectAndTheMusicIsAudibleShortEnoughAndNeverClipped) {
  Resources resources;
  SoundCatalog::Register(resources);
  std::vector<std::string> names;
  for (std::string_view effect : SoundCatalog::EFFECTS) names.push_back("Sounds/" + std::string(effect));
  names.emplace_back(SoundCatalog::MUSIC_RESOURCE);
  for (const std::string& name : names) {
    SoundPtr found = resources.GetSound(name);
    ASSERT_NE(found, nullptr) << name;
    // The music is made as it plays rather than held; effects are held, since they overlap.
    EXPECT_EQ(found->stream != nullptr, name == SoundCatalog::MUSIC_RESOURCE) << name;
    auto sound = std::make_shared<Sound>(*found);
    sound->samples = AllSamples(*found);
    ASSERT_FALSE(sound->samples.empty()) << name;
    EXPECT_EQ(sound->samples.size(), found->Length()) << name;
    int peak = 0;
    for (std::int16_t s : sound->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " clips";
    const double seconds = static_cast<double>(sound->samples.size()) / sound->sampleRate;
    if (name != SoundCatalog::MUSIC_RESOURCE) {
      EXPECT_LT(seconds, 1.0) << name;
    }
    // A clip that ends on a loud sample clicks; the envelopes fade every note out.
    EXPECT_LT(std::abs(static_cast<int>(sound->samples.back())), 1000) << name;
  }
  EXPECT_EQ(SoundCatalog::Make("NoSuchSound"), nullptr);
}

// Streamed and whole, a clip is the same samples, however the reads cut it: each note carries its
// oscillator and envelope across the blocks it is made in.
TEST(Synth, AStreamGivesTheSamplesOfTheWholeClipInAnyReadSizes) {
  Synth synth(0.1);
  synth.Add({Synth::Wave::Triangle, 0, 0.08, 300, 600, 0.5, 0.003});
  synth.Add({Synth::Wave::Noise, 0.013, 0.05, 1, 0, 0.4, 0.001});
  synth.Add({Synth::Wave::Sine, 0.002, 0.2, 880, 0, 0.3, 0.01});  // cut off by the clip's end
  const std::vector<std::int16_t> whole = synth.Render();
  ASSERT_EQ(whole.size(), synth.Length());
  const std::unique_ptr<SampleStream> stream = synth.Stream(synth.Gain());
  for (const std::size_t readSize : {1u, 7u, 511u, 513u, 5000u}) {
    SCOPED_TRACE(readSize);
    std::vector<std::int16_t> streamed;
    std::vector<std::int16_t> piece(readSize);
    while (const std::size_t got = stream->Read(piece.data(), piece.size()))
      streamed.insert(streamed.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
    EXPECT_EQ(streamed, whole);
    stream->Rewind();
  }
}

// The same note started later sounds the same, sample for sample: its state does not depend on
// where the blocks it is made in begin.
TEST(Synth, ANoteSoundsTheSameWhereverItStarts) {
  const Synth::Note note{Synth::Wave::Sine, 0, 0.05, 440, 660, 0.5, 0.004};
  Synth early(0.06);
  early.Add(note);
  Synth late(0.06 + 700.0 / Synth::SAMPLE_RATE);
  Synth::Note shifted = note;
  shifted.start = 700.0 / Synth::SAMPLE_RATE;
  late.Add(shifted);
  const std::vector<std::int16_t> a = early.Render();
  const std::vector<std::int16_t> b = late.Render();
  ASSERT_EQ(b.size(), a.size() + 700);
  EXPECT_EQ(std::vector<std::int16_t>(b.begin() + 700, b.end()), a);
  EXPECT_EQ(std::vector<std::int16_t>(b.begin(), b.begin() + 700), std::vector<std::int16_t>(700, 0));
}

TEST(Synth, LoudMixesAreScaledDownInsteadOfClipping) {
  Synth synth(0.2);
  for (int i = 0; i < 8; ++i) synth.Add({Synth::Wave::Square, 0, 0.2, 220.0 + i, 0, 1.0, 0.001});
  const auto samples = synth.Render(0.5);
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_NEAR(peak, 16384, 200);
}

}  // namespace
}  // namespace ludo
