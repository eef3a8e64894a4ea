#pragma once

#include <chrono>
#include <cstdint>

namespace ludo {

// Time inside the runtime is counted in whole microseconds, so that sums of frame times and
// intervals such as 0.2 s are exact and a repeating call never drifts.
using Micros = std::int64_t;

constexpr Micros SecondsToMicros(double seconds) {
  return static_cast<Micros>(seconds * 1'000'000.0 + (seconds >= 0 ? 0.5 : -0.5));
}
constexpr double MicrosToSeconds(Micros micros) { return static_cast<double>(micros) / 1'000'000.0; }

class Clock {
 public:
  virtual ~Clock() = default;
  [[nodiscard]] virtual Micros Now() const = 0;
};

// Wall time from the monotonic system clock, counted from the clock's creation.
class RealClock final : public Clock {
 public:
  [[nodiscard]] Micros Now() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Time that moves only when a test (or the simulator) says so.
class ManualClock final : public Clock {
 public:
  [[nodiscard]] Micros Now() const override { return now; }
  void Advance(Micros delta) { now += delta; }
  void AdvanceSeconds(double seconds) { now += SecondsToMicros(seconds); }
  void Set(Micros time) { now = time; }

 private:
  Micros now = 0;
};

}  // namespace ludo
