/*
 * Checks when music, effects and vibration run, and that a toast reaches the host. The fixture
 * writes the two switches into the store, makes the sound manager and the game state and runs a
 * frame; the tests then call the sound manager and read the outcome from the recorder's entries or
 * from the audio's music state. The tests on clip lengths register sound resources of their own,
 * since a length is worked out from the clip's samples.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/NativeFunctionalityIntegration.h"
#include "platform/SoundManager.h"
#include "state/GlobalGameManager.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// The game state with the given stored switches, and the sound manager, made in the order in
// which the game makes them: the sound manager first.
struct SoundFixture {
  // The switches go into the store before either object is made, so they are there when the
  // settings are loaded. After the frame at the end the tests expect the music to be running if
  // its switch is on.
  explicit SoundFixture(bool musicOn, bool vibrationOn) {
    app.templates.Add("MainMenu", R"({"name": "Menu"})");
    app.store.SetString("SettingsData", std::string(R"({"isMusicOn":)") + (musicOn ? "true" : "false") +
                                            R"(,"vibration":)" + (vibrationOn ? "true" : "false") + "}");
    sound = &SoundManager::Create(app.world);
    GlobalGameManager::Create(app.world);
    app.RunFrame();
  }
  TestApp app;
  SoundManager* sound = nullptr;
};

TEST(SoundManager, EffectsPlayAndVibrateByTheSwitches) {
  struct Case {
    bool music;
    bool vibration;
    Sounds sound;
    bool plays;
    bool vibrates;
  };
  // The music switch governs the effects as well. Vibration has its own switch and belongs to
  // certain sounds: Dice vibrates with the music off, while Click and TokenMove do not vibrate
  // even with both switches on.
  for (const Case c : {Case{true, false, Sounds::Click, true, false}, Case{true, true, Sounds::Click, true, false},
                       Case{false, true, Sounds::Click, false, false}, Case{false, true, Sounds::Dice, false, true},
                       Case{true, true, Sounds::TokenKill, true, true}, Case{true, true, Sounds::Turn, true, true},
                       Case{true, false, Sounds::Turn, true, false}, Case{true, true, Sounds::TokenMove, true, false}}) {
    SoundFixture f(c.music, c.vibration);
    f.app.recorder.Clear();
    f.sound->PlaySound(c.sound);
    const std::string entry = "sound: " + std::string(SoundName(c.sound));
    EXPECT_EQ(f.app.recorder.Contains(entry), c.plays) << entry << " music " << c.music;
    EXPECT_EQ(f.app.recorder.Contains("vibrate"), c.vibrates) << entry << " vibration " << c.vibration;
  }
}

TEST(SoundManager, TheMusicFollowsTheSceneAndTheSwitch) {
  SoundFixture f(true, false);
  EXPECT_TRUE(f.app.audio.IsMusicPlaying());
  f.sound->UpdateSounds(true);
  EXPECT_FALSE(f.app.audio.IsMusicPlaying());
  f.sound->UpdateSounds(false);
  EXPECT_TRUE(f.app.audio.IsMusicPlaying());
  f.app.recorder.Clear();
  f.sound->PlaybgSound();
  EXPECT_EQ(f.app.recorder.Count("music: play"), 0u);  // already playing: not restarted
  f.sound->StopbgSound();
  EXPECT_FALSE(f.app.audio.IsMusicPlaying());

  // Changed in the live settings and not in the store: both calls below have to ask the switch at
  // the moment they run.
  f.app.Service<GlobalGameManager>()->settingsData.isMusicOn = false;
  f.sound->PlaybgSound();
  f.sound->UpdateSounds(false);
  EXPECT_FALSE(f.app.audio.IsMusicPlaying());

  SoundFixture quiet(false, false);
  EXPECT_EQ(quiet.app.recorder.Count("music: play"), 0u);
}

TEST(SoundManager, SwitchingVibrationTakesEffectAtOnce) {
  SoundFixture f(true, false);
  f.sound->Vibrate();
  EXPECT_FALSE(f.app.recorder.Contains("vibrate"));
  f.sound->SetVibrate(true);
  f.sound->Vibrate();
  EXPECT_EQ(f.app.recorder.Count("vibrate"), 1u);
}

TEST(SoundManager, EffectLengthsComeFromTheClips) {
  TestApp app;
  app.resources.AddSound("Sounds/Dice", [] {
    auto clip = std::make_shared<Sound>();
    clip->sampleRate = 1000;
    clip->channels = 2;
    // The samples of both channels are counted together, so 3000 samples over 2 channels at 1000 a
    // second last 1.5 seconds. Click has no clip in this test, and its length is 0.
    clip->samples.resize(3000);
    return clip;
  });
  SoundManager& sound = SoundManager::Create(app.world);
  app.RunFrame();
  EXPECT_FLOAT_EQ(sound.soundLength[static_cast<std::size_t>(Sounds::Dice)], 1.5f);
  EXPECT_FLOAT_EQ(sound.soundLength[static_cast<std::size_t>(Sounds::Click)], 0.0f);
}

// Clips still being made when the game starts must not hold up its frames: the music starts on
// the first frame after it is there, unless the menu asked for silence meanwhile, and the
// lengths follow the clips.
TEST(SoundManager, ClipsStillInTheMakingAreAwaitedWithoutStallingAFrame) {
  for (const bool matchStartsFirst : {false, true}) {
    TestApp app;
    app.templates.Add("MainMenu", R"({"name": "Menu"})");
    bool made = false;
    int requests = 0;
    const auto clip = std::make_shared<Sound>();
    clip->sampleRate = 1000;
    clip->channels = 1;
    clip->samples.resize(500);
    for (const char* name : {SoundManager::MUSIC_RESOURCE, "Sounds/Dice"})
      app.resources.AddSound(
          name,
          [&] {
            // Asking for the clip too early fails the test, so the sound manager has to go by the
            // second function, which tells whether the clip is made without fetching it.
            ++requests;
            EXPECT_TRUE(made) << "asked for a clip before it was made";
            return clip;
          },
          [&] { return made; });
    GlobalGameManager::Create(app.world);
    SoundManager& sound = SoundManager::Create(app.world);
    app.RunFor(0.1);
    EXPECT_FALSE(app.audio.IsMusicPlaying());
    EXPECT_EQ(requests, 0);
    // In this round the match begins while the clip is still missing, so its arrival must set the
    // length and leave the music off.
    if (matchStartsFirst) sound.UpdateSounds(true);
    made = true;
    app.RunFrame();
    EXPECT_EQ(app.audio.IsMusicPlaying(), !matchStartsFirst) << "match first " << matchStartsFirst;
    EXPECT_FLOAT_EQ(sound.soundLength[static_cast<std::size_t>(Sounds::Dice)], 0.5f);
    app.RunFor(0.1);
    // The extra frames would reveal music that is started again after its first start.
    EXPECT_EQ(app.recorder.Count("music: play Background"), matchStartsFirst ? 0u : 1u);
  }
}

TEST(NativeFunctionalityIntegration, ToastsReachTheHostAndTheObjectIsShared) {
  TestApp app;
  NativeFunctionalityIntegration& first = NativeFunctionalityIntegration::Instance(app.world);
  EXPECT_EQ(&NativeFunctionalityIntegration::Instance(app.world), &first);
  first.showToastMessage("Room code copied");
  EXPECT_TRUE(app.recorder.Contains("toast: Room code copied"));
}

}  // namespace
}  // namespace ludo
