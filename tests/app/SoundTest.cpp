#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "app/audio/SoundCatalog.h"
#include "app/audio/Synth.h"
#include "runtime/Resources.h"

namespace ludo {
namespace {

TEST(SoundCatalog, EveryEffectAndTheMusicIsAudibleShortEnoughAndNeverClipped) {
  Resources resources;
  SoundCatalog::Register(resources);
  std::vector<std::string> names;
  for (std::string_view effect : SoundCatalog::EFFECTS) names.push_back("Sounds/" + std::string(effect));
  names.emplace_back(SoundCatalog::MUSIC_RESOURCE);
  for (const std::string& name : names) {
    SoundPtr sound = resources.GetSound(name);
    ASSERT_NE(sound, nullptr) << name;
    ASSERT_FALSE(sound->samples.empty()) << name;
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
