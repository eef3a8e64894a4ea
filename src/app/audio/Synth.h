#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/SampleStream.h"

namespace ludo {

// A tiny additive synthesiser: notes are summed in floats, then turned into 16-bit samples with a
// limiter, so no effect ever clips. The sum is made block by block, so a clip can be held whole
// (Render) or made as it plays (Stream) with the same samples either way.
class Synth {
 public:
  enum class Wave { Sine, Square, Triangle, Noise };

  struct Note {
    Wave wave = Wave::Sine;
    double start = 0;       // seconds
    double duration = 0.1;  // seconds, attack and decay included
    double frequency = 440;
    double endFrequency = 0;  // a glide to this frequency when non-zero
    double volume = 0.5;
    double attack = 0.005;  // seconds of rise
  };

  static constexpr int SAMPLE_RATE = 44100;

  explicit Synth(double seconds);
  void Add(const Note& note);
  [[nodiscard]] std::size_t Length() const { return length; }

  // Peak-normalises to `peak` (0..1) of full scale when louder, and converts.
  [[nodiscard]] std::vector<std::int16_t> Render(double peak = 0.85) const;
  // The factor Render scales by: `peak` over the loudest sum when that is louder, else 1. Takes
  // one pass over the whole clip.
  [[nodiscard]] double Gain(double peak = 0.85) const;
  // A reader of the samples Render gives, scaled by `gain`, made a block at a time; it keeps its
  // own copy of the notes.
  [[nodiscard]] std::unique_ptr<SampleStream> Stream(double gain) const;

 private:
  std::size_t length;
  std::vector<Note> notes;
};

}  // namespace ludo
