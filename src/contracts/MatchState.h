#pragma once

#include <string>
#include <vector>

#include "contracts/MatchDetails.h"

namespace ludo {

// What the match needs of the long-lived game state; the game state provides itself under this
// type in the world's services.
class MatchState {
 public:
  virtual ~MatchState() = default;
  [[nodiscard]] virtual MatchDetails& GetMatchDetails() = 0;
  // Stores the match record (and saves it).
  virtual void SetMatchDetails(const MatchDetails& details) = 0;
  [[nodiscard]] virtual std::string UserId() const = 0;
  [[nodiscard]] virtual std::string MobileNumber() const = 0;
  [[nodiscard]] virtual bool IsTimerGame() const = 0;
  // Names typed in the same-device setup, by player index.
  [[nodiscard]] virtual std::vector<std::string> PlayersName() const = 0;
  // The servers' settings say that the game server rolls every die of a server-mode match.
  [[nodiscard]] virtual bool ServerDice() const { return false; }
  // Sets the return-to-menu flag and loads the menu scene opening the given screen.
  virtual void LoadMainMenu(int mainMenuScreen) = 0;
};

}  // namespace ludo
