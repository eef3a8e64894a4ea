#include "app/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ludo {

Synth::Synth(double seconds) : mix(static_cast<std::size_t>(std::max(seconds, 0.0) * SAMPLE_RATE), 0.0f) {}

namespace {

// One period of a sine, looked up with linear interpolation: a clip is millions of samples, and a
// table read is far cheaper than std::sin while the error stays below what 16 bits can hold.
constexpr std::size_t SINE_STEPS = 4096;

const std::array<float, SINE_STEPS + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, SINE_STEPS + 1> values{};
    for (std::size_t i = 0; i <= SINE_STEPS; ++i)
      values[i] = static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(i) / SINE_STEPS));
    return values;
  }();
  return table;
}

double Sine(double phase) {
  const std::array<float, SINE_STEPS + 1>& table = SineTable();
  const double position = phase * SINE_STEPS;
  const auto index = std::min(static_cast<std::size_t>(position), SINE_STEPS - 1);
  const double fraction = position - static_cast<double>(index);
  return table[index] + (table[index + 1] - table[index]) * fraction;
}

}  // namespace

void Synth::Add(const Note& note) {
  const auto first = static_cast<std::size_t>(std::max(note.start, 0.0) * SAMPLE_RATE);
  const auto count = static_cast<std::size_t>(std::max(note.duration, 0.0) * SAMPLE_RATE);
  double phase = 0;
  std::uint32_t noise = 0x9E3779B9u;
  // exp(-5 * progress), advanced by one constant factor a sample.
  const double decayStep = count > 0 ? std::exp(-5.0 / static_cast<double>(count)) : 1.0;
  double decay = 1.0;
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i, decay *= decayStep) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const double progress = static_cast<double>(i) / static_cast<double>(count);
    const double frequency = note.endFrequency > 0 ? note.frequency + (note.endFrequency - note.frequency) * progress
                                                   : note.frequency;
    phase += frequency / SAMPLE_RATE;
    phase -= std::floor(phase);
    double value = 0;
    switch (note.wave) {
      case Wave::Sine: value = Sine(phase); break;
      case Wave::Square: value = phase < 0.5 ? 0.6 : -0.6; break;
      case Wave::Triangle: value = 4 * std::abs(phase - 0.5) - 1; break;
      case Wave::Noise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        value = static_cast<double>(noise) / 2147483648.0 - 1;
        break;
    }
    // Linear attack, then an exponential decay that reaches silence at the note's end.
    const double envelope = t < note.attack ? t / note.attack : decay * (1 - progress);
    mix[first + i] += static_cast<float>(value * envelope * note.volume);
  }
}

std::vector<std::int16_t> Synth::Render(double peak) const {
  float loudest = 0;
  for (float v : mix) loudest = std::max(loudest, std::abs(v));
  const double gain = loudest > peak ? peak / loudest : 1.0;
  std::vector<std::int16_t> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767));
  return out;
}

}  // namespace ludo
