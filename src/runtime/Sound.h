#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/SampleStream.h"

namespace ludo {

// A sound clip as interleaved 16-bit samples, made by the project's own synthesiser.
struct Sound {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;
  // A clip too long to hold whole (the music) is made as it plays instead: `stream` opens a reader
  // at its start, `samples` stays empty and `streamLength` counts its samples.
  std::function<std::unique_ptr<SampleStream>()> stream;
  std::size_t streamLength = 0;

  [[nodiscard]] std::size_t Length() const { return stream ? streamLength : samples.size(); }
};

using SoundPtr = std::shared_ptr<const Sound>;

}  // namespace ludo
