#pragma once

#include <array>
#include <string>

#include "contracts/GameMode.h"
#include "contracts/MatchCounters.h"

namespace ludo {

// The user's match statistics: one row per game mode, one column per counter.
struct PlayerProgressData {
  static constexpr int ROWS = 5;
  static constexpr int COLUMNS = 4;
  using Table = std::array<std::array<int, COLUMNS>, ROWS>;

  std::string profilePicture = "user";
  std::string socialId;
  Table winMatches{};

  [[nodiscard]] int& Counter(GameMode mode, MatchCounters counter) {
    return winMatches[static_cast<std::size_t>(mode)][static_cast<std::size_t>(counter)];
  }
  [[nodiscard]] int Counter(GameMode mode, MatchCounters counter) const {
    return winMatches[static_cast<std::size_t>(mode)][static_cast<std::size_t>(counter)];
  }
};

}  // namespace ludo
