#pragma once

#include <cstddef>
#include <cstdint>

namespace ludo {

// Samples made as they are played rather than held whole, for a clip as long as the music. Each
// player reads through a stream of its own; neither call allocates, so the audio thread may make
// them.
class SampleStream {
 public:
  virtual ~SampleStream() = default;
  // Writes the next samples, up to `count`; fewer once the clip ends, then none.
  virtual std::size_t Read(std::int16_t* out, std::size_t count) = 0;
  // Back to the clip's first sample.
  virtual void Rewind() = 0;
};

}  // namespace ludo
