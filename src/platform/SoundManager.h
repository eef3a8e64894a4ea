#pragma once

#include <array>

#include "contracts/SoundPlayer.h"
#include "runtime/Behaviour.h"
#include "runtime/Task.h"

namespace ludo {

class World;

// Background music and the short effects, governed by the music switch of the settings, and the
// vibration that accompanies captures, rolls and turns.
class SoundManager : public Behaviour, public SoundPlayer {
 public:
  static constexpr const char* MUSIC_NAME = "Background";
  static constexpr const char* SOUND_FOLDER = "Sounds/";
  static constexpr const char* MUSIC_RESOURCE = "Music/Background";

  static SoundManager* instance;

  // Creates the one sound manager on the persistent root.
  static SoundManager& Create(World& world);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void PlaySound(Sounds sound) override;
  void UpdateSounds(bool ingame) override;
  void StopbgSound();
  void PlaybgSound();
  void SetVibrate(bool value) { isVibrate = value; }
  [[nodiscard]] bool IsVibrate() const { return isVibrate; }
  void Vibrate();

  // Seconds each effect lasts, from its clip once it is made; 0 for a clip that is missing.
  std::array<float, SOUNDS_COUNT> soundLength{};

 private:
  [[nodiscard]] bool IsMusicOn() const;
  Task MeasureClipsWhenMade();
  Task PlayMusicWhenMade();
  bool isVibrate = false;
  bool musicWanted = false;   // the last call asked for the music rather than for silence
  bool musicAwaited = false;  // a task waits for the music to be made
};

}  // namespace ludo
