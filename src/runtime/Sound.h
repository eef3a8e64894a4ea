#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ludo {

// A sound clip as interleaved 16-bit samples, made by the project's own synthesiser.
struct Sound {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;
};

using SoundPtr = std::shared_ptr<const Sound>;

}  // namespace ludo
