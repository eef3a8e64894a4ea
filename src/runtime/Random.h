#pragma once

#include <cstdint>
#include <random>

namespace ludo {

// The match's one source of chance, seeded so that a simulated match can be replayed exactly.
class Random {
 public:
  explicit Random(std::uint32_t seed = std::random_device{}()) : engine(seed) {}

  // A whole number from min to max, both included.
  int Range(int min, int max) { return std::uniform_int_distribution<int>(min, max)(engine); }
  // A real number from min (included) to max (excluded).
  double Uniform(double min, double max) { return std::uniform_real_distribution<double>(min, max)(engine); }
  void Seed(std::uint32_t seed) { engine.seed(seed); }

 private:
  std::mt19937 engine;
};

}  // namespace ludo
