#include "app/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ludo {

namespace {

// One period of a sine, looked up with linear interpolation: a clip is millions of samples, and a
// table read is far cheaper than std::sin while the error stays below what 16 bits can hold.
constexpr std::size_t SINE_STEPS = 4096;
// Samples summed at a time; small enough to live on the stack of the audio thread.
constexpr std::size_t BLOCK = 512;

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

// A note as it sounds: where it starts and ends in the clip, and the oscillator and envelope
// state carried from one of its samples to the next.
class Voice {
 public:
  Voice(const Synth::Note& n, std::size_t clipLength)
      : note(n),
        first(static_cast<std::size_t>(std::max(n.start, 0.0) * Synth::SAMPLE_RATE)),
        count(static_cast<std::size_t>(std::max(n.duration, 0.0) * Synth::SAMPLE_RATE)),
        end(first >= clipLength ? first : std::min(first + count, clipLength)),
        // exp(-5 * progress), advanced by one constant factor a sample.
        decayStep(count > 0 ? std::exp(-5.0 / static_cast<double>(count)) : 1.0),
        glides(n.endFrequency > 0),
        step(n.frequency / Synth::SAMPLE_RATE) {}

  void Rewind() {
    i = 0;
    phase = 0;
    noise = NOISE_SEED;
    decay = 1.0;
    rising = true;
  }

  // Adds the note's samples that fall in [from, from + size) to the block that starts at `from`.
  void AddTo(float* block, std::size_t from, std::size_t size) {
    const std::size_t start = std::max(first, from);
    const std::size_t stop = std::min(end, from + size);
    for (std::size_t at = start; at < stop; ++at) block[at - from] += Next();
  }

 private:
  static constexpr std::uint32_t NOISE_SEED = 0x9E3779B9u;

  // The arithmetic is the same as summing each note whole: the music is made again every time it
  // loops, so what does not change from one sample to the next is worked out once.
  float Next() {
    const double progress = static_cast<double>(i) / static_cast<double>(count);
    phase += glides ? (note.frequency + (note.endFrequency - note.frequency) * progress) / Synth::SAMPLE_RATE : step;
    if (phase >= 1) phase -= std::floor(phase);
    double value = 0;
    switch (note.wave) {
      case Synth::Wave::Sine: value = Sine(phase); break;
      case Synth::Wave::Square: value = phase < 0.5 ? 0.6 : -0.6; break;
      case Synth::Wave::Triangle: value = 4 * std::abs(phase - 0.5) - 1; break;
      case Synth::Wave::Noise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        value = static_cast<double>(noise) / 2147483648.0 - 1;
        break;
    }
    // Linear attack, then an exponential decay that reaches silence at the note's end.
    double envelope = decay * (1 - progress);
    if (rising) {
      const double t = static_cast<double>(i) / Synth::SAMPLE_RATE;
      rising = t < note.attack;
      if (rising) envelope = t / note.attack;
    }
    ++i;
    decay *= decayStep;
    return static_cast<float>(value * envelope * note.volume);
  }

  Synth::Note note;
  std::size_t first;
  std::size_t count;
  std::size_t end;
  double decayStep;
  bool glides;
  double step;  // of the phase a sample, when the frequency holds
  std::size_t i = 0;
  double phase = 0;
  std::uint32_t noise = NOISE_SEED;
  double decay = 1.0;
  bool rising = true;  // still in the attack
};

// The notes' sum from the clip's start, a block at a time; notes are added in the order they were
// given, so every sample is the same float sum whichever way the clip is made.
class Performance {
 public:
  Performance(const std::vector<Synth::Note>& notes, std::size_t clipLength) : length(clipLength) {
    voices.reserve(notes.size());
    for (const Synth::Note& note : notes) voices.emplace_back(note, clipLength);
  }

  // Fills up to BLOCK sums; the count made, 0 at the end.
  std::size_t Next(std::array<float, BLOCK>& block) {
    const std::size_t size = std::min(BLOCK, length - position);
    std::fill(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(size), 0.0f);
    for (Voice& voice : voices) voice.AddTo(block.data(), position, size);
    position += size;
    return size;
  }

  void Rewind() {
    position = 0;
    for (Voice& voice : voices) voice.Rewind();
  }

 private:
  std::vector<Voice> voices;
  std::size_t length;
  std::size_t position = 0;
};

std::int16_t ToSample(float sum, double gain) {
  return static_cast<std::int16_t>(std::lround(std::clamp(sum * gain, -1.0, 1.0) * 32767));
}

class SynthStream final : public SampleStream {
 public:
  SynthStream(const std::vector<Synth::Note>& notes, std::size_t length, double g) : performance(notes, length), gain(g) {}

  std::size_t Read(std::int16_t* out, std::size_t count) override {
    std::size_t written = 0;
    while (written < count) {
      if (used == made) {
        made = performance.Next(block);
        used = 0;
        if (made == 0) break;
      }
      const std::size_t take = std::min(made - used, count - written);
      for (std::size_t k = 0; k < take; ++k) out[written + k] = ToSample(block[used + k], gain);
      used += take;
      written += take;
    }
    return written;
  }

  void Rewind() override {
    performance.Rewind();
    used = made = 0;
  }

 private:
  Performance performance;
  double gain;
  std::array<float, BLOCK> block{};
  std::size_t made = 0;  // sums in the block
  std::size_t used = 0;  // of them already read
};

}  // namespace

Synth::Synth(double seconds) : length(static_cast<std::size_t>(std::max(seconds, 0.0) * SAMPLE_RATE)) {}

void Synth::Add(const Note& note) { notes.push_back(note); }

double Synth::Gain(double peak) const {
  Performance performance(notes, length);
  std::array<float, BLOCK> block{};
  float loudest = 0;
  while (const std::size_t made = performance.Next(block))
    for (std::size_t k = 0; k < made; ++k) loudest = std::max(loudest, std::abs(block[k]));
  return loudest > peak ? peak / loudest : 1.0;
}

std::unique_ptr<SampleStream> Synth::Stream(double gain) const {
  return std::make_unique<SynthStream>(notes, length, gain);
}

std::vector<std::int16_t> Synth::Render(double peak) const {
  std::vector<std::int16_t> out(length);
  const std::size_t written = Stream(Gain(peak))->Read(out.data(), out.size());
  out.resize(written);
  return out;
}

}  // namespace ludo
