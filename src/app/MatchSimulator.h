#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "contracts/GameMode.h"

namespace ludo {

// Plays device-mode matches headless on simulated time, every seat driven by the program, and
// sums up what happened.
class MatchSimulator {
 public:
  struct Options {
    int players = 4;
    int matches = 1;
    std::uint32_t seed = 1;
    GameMode mode = GameMode::OFFLINE;
    double frameSeconds = 1.0 / 60.0;
    // A match still running after this much simulated time counts as stalled.
    double matchTimeLimitSeconds = 4 * 3600.0;
  };

  struct Summary {
    int matchesPlayed = 0;
    int stalledMatches = 0;
    std::array<int, 4> winnersBySeat{};
    long long turns = 0;
    long long rolls = 0;
    long long sixes = 0;
    long long captures = 0;
    double simulatedSeconds = 0;
    double realSeconds = 0;

    // One JSON object; realSeconds is the only member that differs between runs of one seed.
    [[nodiscard]] std::string ToJson(const Options& options) const;
  };

  // Empty when the options are acceptable, else what is wrong with them.
  [[nodiscard]] static std::string Validate(const Options& options);

  explicit MatchSimulator(Options options);
  [[nodiscard]] Summary Run();

 private:
  class Match;

  Options options;
};

}  // namespace ludo
