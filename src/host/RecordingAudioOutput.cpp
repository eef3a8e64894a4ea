/*
 * Turns audio calls into recorder lines and ignores the clips; starting and stopping music also
 * move the flag that IsMusicPlaying() returns.
 */
#include "host/RecordingAudioOutput.h"

#include <cstdio>

namespace ludo {

void RecordingAudioOutput::PlayEffect(std::string_view name, const SoundPtr&) {
  recorder.Record("sound: " + std::string(name));
}

void RecordingAudioOutput::PlayMusic(std::string_view name, const SoundPtr&) {
  musicPlaying = true;
  recorder.Record("music: play " + std::string(name));
}

void RecordingAudioOutput::StopMusic() {
  musicPlaying = false;
  recorder.Record("music: stop");
}

void RecordingAudioOutput::SetVolume(float volume) {
  char text[32];
  // Two decimals keep float noise out of the line: 0.3f gives 0.30.
  std::snprintf(text, sizeof text, "volume: %.2f", static_cast<double>(volume));
  recorder.Record(text);
}

}  // namespace ludo
