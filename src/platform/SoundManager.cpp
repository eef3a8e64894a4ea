#include "platform/SoundManager.h"

#include <string>

#include "contracts/GameState.h"
#include "host/AudioOutput.h"
#include "host/Vibration.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/World.h"

namespace ludo {

SoundManager* SoundManager::instance = nullptr;

SoundManager& SoundManager::Create(World& world) {
  Node& node = world.PersistentRoot().AddChild("SoundManager");
  return node.Add<SoundManager>();
}

void SoundManager::Awake() {
  instance = this;
  Services().Provide<SoundPlayer>(*this);
}

void SoundManager::Start() {
  // Nothing else sets vibration before the user first switches it, so the stored setting does; the
  // game state that holds it is made after the sound manager, and is there by the first frame.
  if (const GameState* game = Services().Lookup<GameState>()) isVibrate = game->settingsData.vibration;
  StartTask(MeasureClipsWhenMade());
  if (IsMusicOn()) {
    GetWorld().Services().Get<AudioOutput>().StopMusic();
    PlaybgSound();
  }
}

// Clips may still be in the making when the game starts; the lengths follow once they are there,
// so that the first frames need not wait for them.
Task SoundManager::MeasureClipsWhenMade() {
  Resources& resources = GetWorld().GetResources();
  for (int i = 0; i < SOUNDS_COUNT; ++i) {
    const std::string name = SOUND_FOLDER + std::string(SoundName(static_cast<Sounds>(i)));
    if (!resources.SoundReady(name)) co_await WaitUntil{[&resources, &name] { return resources.SoundReady(name); }};
    const SoundPtr clip = resources.GetSound(name);
    const bool playable = clip && clip->sampleRate > 0 && clip->channels > 0;
    soundLength[static_cast<std::size_t>(i)] =
        playable ? static_cast<float>(clip->Length()) / static_cast<float>(clip->sampleRate * clip->channels)
                 : 0.0f;
  }
}

void SoundManager::OnDestroy() {
  Services().Withdraw<SoundPlayer>(*this);
  if (instance == this) instance = nullptr;
}

bool SoundManager::IsMusicOn() const {
  const GameState* game = Services().Lookup<GameState>();
  return game ? game->settingsData.isMusicOn : true;
}

void SoundManager::PlaySound(Sounds sound) {
  if (IsMusicOn()) {
    const std::string name(SoundName(sound));
    GetWorld().Services().Get<AudioOutput>().PlayEffect(name, GetWorld().GetResources().GetSound(SOUND_FOLDER + name));
  }
  if (sound == Sounds::TokenKill || sound == Sounds::Dice || sound == Sounds::Turn) Vibrate();
}

void SoundManager::UpdateSounds(bool ingame) {
  if (ingame || !IsMusicOn()) {
    StopbgSound();
  } else {
    PlaybgSound();
  }
}

void SoundManager::StopbgSound() {
  musicWanted = false;
  AudioOutput& audio = GetWorld().Services().Get<AudioOutput>();
  if (audio.IsMusicPlaying()) audio.StopMusic();
}

void SoundManager::PlaybgSound() {
  musicWanted = true;
  AudioOutput& audio = GetWorld().Services().Get<AudioOutput>();
  if (!IsMusicOn() || audio.IsMusicPlaying()) return;
  if (GetWorld().GetResources().SoundReady(MUSIC_RESOURCE)) {
    audio.PlayMusic(MUSIC_NAME, GetWorld().GetResources().GetSound(MUSIC_RESOURCE));
  } else if (!musicAwaited) {
    StartTask(PlayMusicWhenMade());
  }
}

// The music takes a while to make; it starts when it is there, unless it was stopped meanwhile.
Task SoundManager::PlayMusicWhenMade() {
  musicAwaited = true;
  Resources& resources = GetWorld().GetResources();
  co_await WaitUntil{[&resources] { return resources.SoundReady(MUSIC_RESOURCE); }};
  musicAwaited = false;
  if (musicWanted) PlaybgSound();
}

void SoundManager::Vibrate() {
  if (isVibrate) GetWorld().Services().Get<Vibration>().Vibrate();
}

}  // namespace ludo
