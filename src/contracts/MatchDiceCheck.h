#pragma once

#include <optional>

namespace ludo {

// The outcome of checking a match's dice against the seed its server revealed.
struct DiceCheck {
  bool verified = false;
  int rolls = 0;
};

// What the result screens ask about the dice of the match that ended; the match's dice record
// provides itself under this type in the server modes.
class MatchDiceCheck {
 public:
  virtual ~MatchDiceCheck() = default;
  // Nothing when the devices rolled (there is nothing to check).
  [[nodiscard]] virtual std::optional<DiceCheck> CheckDice() const = 0;
};

}  // namespace ludo
