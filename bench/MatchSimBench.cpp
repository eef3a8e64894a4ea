#include <benchmark/benchmark.h>

#include "app/MatchSimulator.h"

namespace {

// Whole four-seat practice matches, headless on simulated time; the figure that matters is
// matches per real second.
void FourSeatMatches(benchmark::State& state) {
  std::uint32_t seed = 1;
  long long matches = 0;
  for (auto _ : state) {
    ludo::MatchSimulator::Options options;
    options.players = 4;
    options.matches = 10;
    options.seed = seed++;
    const auto summary = ludo::MatchSimulator(options).Run();
    benchmark::DoNotOptimize(summary.rolls);
    matches += summary.matchesPlayed;
  }
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
}
BENCHMARK(FourSeatMatches)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
