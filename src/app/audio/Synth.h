#pragma once

#include <cstdint>
#include <vector>

namespace ludo {

// A tiny additive synthesiser: notes are mixed into a float buffer, then turned into 16-bit
// samples with a limiter, so no effect ever clips.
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
  // Peak-normalises to `peak` (0..1) of full scale when louder, and converts.
  [[nodiscard]] std::vector<std::int16_t> Render(double peak = 0.85) const;

 private:
  std::vector<float> mix;
};

}  // namespace ludo
