/*
 * Plays the mixer's sound through an SDL audio device. SDL calls Fill from its own thread whenever
 * it needs samples, while the program's calls change the same mixer, so each of those takes a
 * Locked on the device first. A device of 0 means no sound, and the calls then return without
 * touching the mixer.
 */
#include "app/SdlAudioOutput.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace ludo {

SdlAudioOutput::SdlAudioOutput() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("no audio: {}", SDL_GetError());
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = AudioMixer::SAMPLE_RATE;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = &SdlAudioOutput::Fill;
  // SDL keeps this pointer for Fill, so the object must stay at its address while the device is
  // open.
  wanted.userdata = this;
  // No changes allowed: SDL converts whatever the hardware needs, and the clips play as they are.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    spdlog::warn("no audio device: {}", SDL_GetError());
    return;
  }
  // SDL opens devices paused; Fill is called from here on.
  SDL_PauseAudioDevice(device, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  // After closing, SDL makes no more calls to Fill, so the mixer can be destroyed.
  if (device != 0) SDL_CloseAudioDevice(device);
}

void SdlAudioOutput::Fill(void* self, Uint8* stream, int length) {
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  // SDL gives the length in bytes: 2048 bytes are 1024 mono samples.
  static_cast<SdlAudioOutput*>(self)->mixer.Mix(out, static_cast<std::size_t>(length) / sizeof(std::int16_t));
}

void SdlAudioOutput::PlayEffect(std::string_view name, const SoundPtr& clip) {
  if (device == 0) return;
  const Locked lock(device);
  if (!mixer.PlayEffect(clip)) spdlog::debug("sound {} not played", name);
}

void SdlAudioOutput::PlayMusic(std::string_view name, const SoundPtr& clip) {
  if (device == 0) return;
  const Locked lock(device);
  if (!mixer.PlayMusic(clip)) spdlog::warn("music {} cannot be played", name);
}

void SdlAudioOutput::StopMusic() {
  if (device == 0) return;
  const Locked lock(device);
  mixer.StopMusic();
}

bool SdlAudioOutput::IsMusicPlaying() const {
  if (device == 0) return false;
  const Locked lock(device);
  return mixer.IsMusicPlaying();
}

void SdlAudioOutput::SetVolume(float volume) {
  if (device == 0) return;
  const Locked lock(device);
  mixer.SetVolume(volume);
}

}  // namespace ludo
