#pragma once

#include <string>

#include "contracts/MatchDiceCheck.h"

namespace ludo {

class GameState;
class Node;
class ServiceRegistry;

// What the result screen does whatever its layout: decide whether the local user won, count that
// in the statistics, and take the player back to the menu from its buttons.
class MatchResult {
 public:
  static constexpr const char* WIN_RIBBON = "Result/Ribbon/Win";
  static constexpr const char* LOSE_RIBBON = "Result/Ribbon/Lose";
  static constexpr double RAYS_TURN_SECONDS = 24;

  // Reads the game state's finished match and counts it in the statistics (in memory only).
  [[nodiscard]] static MatchResult Count(GameState& game);
  // Stores and uploads the counted statistics, then stops the table.
  static void StoreAndStopGame(GameState& game, const ServiceRegistry& services);

  // Dresses the screen for the outcome: a win gets the "Ribbon" sprite WIN_RIBBON, the "Confetti"
  // and the "Sparkles" of every panel; a loss the LOSE_RIBBON alone. The "Rays" of every panel
  // turn slowly either way. Missing children are skipped.
  static void Decorate(Node& screen, bool won);
  // The line under the result that says whether the server's dice were honest: "All N rolls
  // verified", or the warning when any roll did not follow from the seed the table committed to
  // (or the proof never came). The "DiceCheck" text stays hidden when the devices rolled.
  static constexpr const char* DICE_CHECK = "DiceCheck";
  static constexpr const char* DICE_NOT_VERIFIED = "Warning: the dice could not be verified";
  [[nodiscard]] static std::string DiceCheckText(const DiceCheck& check);
  static void ShowDiceCheck(Node& screen, const ServiceRegistry& services);
  // The result screens' buttons; `screenName` only names the screen in the log.
  static void OnClickOnButton(const ServiceRegistry& services, const std::string& eventName, const char* screenName);

  bool won = false;
  // The mode's counters of the variant played, after counting this match.
  int wins = 0;
  int losses = 0;
};

}  // namespace ludo
