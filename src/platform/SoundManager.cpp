#include "platform/SoundManager.h"

#include <string>

#include "host/AudioOutput.h"
#include "host/Vibration.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/World.h"
#include "state/GlobalGameManager.h"

namespace ludo {

SoundManager* SoundManager::instance = nullptr;

SoundManager& SoundManager::Create(World& world) {
  Node& node = world.PersistentRoot().AddChild("SoundManager");
  return node.Add<SoundManager>();
}

void SoundManager::Awake() {
  instance = this;
  // Nothing else sets vibration before the user first switches it, so the stored setting does.
  if (GlobalGameManager::instance) isVibrate = GlobalGameManager::instance->settingsData.vibration;
}

void SoundManager::Start() {
  Resources& resources = GetWorld().GetResources();
  for (int i = 0; i < SOUNDS_COUNT; ++i) {
    const SoundPtr clip = resources.GetSound(SOUND_FOLDER + std::string(SoundName(static_cast<Sounds>(i))));
    const bool playable = clip && clip->sampleRate > 0 && clip->channels > 0;
    soundLength[static_cast<std::size_t>(i)] =
        playable ? static_cast<float>(clip->samples.size()) / static_cast<float>(clip->sampleRate * clip->channels)
                 : 0.0f;
  }
  if (IsMusicOn()) {
    GetWorld().Services().Get<AudioOutput>().StopMusic();
    PlaybgSound();
  }
}

void SoundManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool SoundManager::IsMusicOn() const {
  return GlobalGameManager::instance ? GlobalGameManager::instance->settingsData.isMusicOn : true;
}

void SoundManager::PlaySound(Sounds sound) {
  if (IsMusicOn()) {
    const std::string name(SoundName(sound));
    GetWorld().Services().Get<AudioOutput>().PlayEffect(name, GetWorld().GetResources().GetSound(SOUND_FOLDER + name));
  }
  if (sound == Sounds::TokenKill || sound == Sounds::Dice || sound == Sounds::Turn) Vibrate();
}

void SoundManager::UpdateSounds(bool ingame) {
  AudioOutput& audio = GetWorld().Services().Get<AudioOutput>();
  if (ingame || !IsMusicOn()) {
    if (audio.IsMusicPlaying()) audio.StopMusic();
  } else if (!audio.IsMusicPlaying()) {
    audio.PlayMusic(MUSIC_NAME, GetWorld().GetResources().GetSound(MUSIC_RESOURCE));
  }
}

void SoundManager::StopbgSound() {
  AudioOutput& audio = GetWorld().Services().Get<AudioOutput>();
  if (audio.IsMusicPlaying()) audio.StopMusic();
}

void SoundManager::PlaybgSound() {
  AudioOutput& audio = GetWorld().Services().Get<AudioOutput>();
  if (IsMusicOn() && !audio.IsMusicPlaying()) {
    audio.PlayMusic(MUSIC_NAME, GetWorld().GetResources().GetSound(MUSIC_RESOURCE));
  }
}

void SoundManager::Vibrate() {
  if (isVibrate) GetWorld().Services().Get<Vibration>().Vibrate();
}

}  // namespace ludo
