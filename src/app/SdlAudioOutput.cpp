#include "app/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace ludo {

namespace {
constexpr int SAMPLE_RATE = 44100;
constexpr int CHANNELS = 16;
constexpr int MUSIC_CHANNEL = 0;  // reserved, so that effects never take the music's place
}  // namespace

SdlAudioOutput::SdlAudioOutput() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("no audio: {}", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(SAMPLE_RATE, AUDIO_S16SYS, 1, 1024) != 0) {
    spdlog::warn("no audio device: {}", Mix_GetError());
    return;
  }
  open = true;
  Mix_AllocateChannels(CHANNELS);
  Mix_ReserveChannels(1);
}

SdlAudioOutput::~SdlAudioOutput() {
  if (!open) return;
  Mix_HaltChannel(-1);
  for (auto& [key, entry] : chunks) Mix_FreeChunk(entry.second);
  Mix_CloseAudio();
}

Mix_Chunk* SdlAudioOutput::ChunkFor(std::string_view name, const SoundPtr& clip) {
  if (!open) return nullptr;
  if (!clip || clip->samples.empty()) {
    spdlog::debug("sound {} has no clip", name);
    return nullptr;
  }
  if (auto it = chunks.find(clip.get()); it != chunks.end()) return it->second.second;
  // The device runs at the synthesiser's rate in mono, so the samples play as they are.
  if (clip->sampleRate != SAMPLE_RATE || clip->channels != 1) {
    spdlog::warn("sound {} has an unsupported format", name);
    return nullptr;
  }
  auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->samples.data()));
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip->samples.size() * sizeof(std::int16_t)));
  if (!chunk) return nullptr;
  chunks.emplace(clip.get(), std::make_pair(clip, chunk));
  return chunk;
}

void SdlAudioOutput::PlayEffect(std::string_view name, const SoundPtr& clip) {
  if (Mix_Chunk* chunk = ChunkFor(name, clip)) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudioOutput::PlayMusic(std::string_view name, const SoundPtr& clip) {
  Mix_Chunk* chunk = ChunkFor(name, clip);
  if (chunk) musicStarted = Mix_PlayChannel(MUSIC_CHANNEL, chunk, -1) == MUSIC_CHANNEL;
}

void SdlAudioOutput::StopMusic() {
  if (open && musicStarted) Mix_HaltChannel(MUSIC_CHANNEL);
  musicStarted = false;
}

bool SdlAudioOutput::IsMusicPlaying() const { return open && musicStarted && Mix_Playing(MUSIC_CHANNEL) != 0; }

void SdlAudioOutput::SetVolume(float volume) {
  if (!open) return;
  const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  Mix_Volume(-1, level);
}

}  // namespace ludo
