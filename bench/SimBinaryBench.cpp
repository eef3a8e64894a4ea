#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

constexpr int MATCHES_PER_RUN = 50;

// The `ludo` program of the same build: benchmarks live in <build>/bench, the program in <build>.
std::string LudoBinary() {
  if (const char* given = std::getenv("LUDO_BINARY")) return given;
  return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "ludo").string();
}

// Whole `ludo sim` runs of four-seat practice matches, start-up and JSON output included: the
// figure a user of the command sees, in matches per real second.
void LudoSimFourSeats(benchmark::State& state) {
  const std::string binary = LudoBinary();
  std::uint32_t seed = 1;
  long long matches = 0;
  for (auto _ : state) {
    const std::string command = binary + " sim --players 4 --matches " + std::to_string(MATCHES_PER_RUN) +
                                " --seed " + std::to_string(seed++) + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
      state.SkipWithError("ludo sim could not be started");
      return;
    }
    std::string out;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    const nlohmann::json summary = nlohmann::json::parse(out, nullptr, false);
    if (pclose(pipe.release()) != 0 || !summary.is_object() || summary.value("stalled", 1) != 0) {
      state.SkipWithError(("ludo sim failed: " + out).c_str());
      return;
    }
    matches += summary.value("matches", 0);
  }
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
}
BENCHMARK(LudoSimFourSeats)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
