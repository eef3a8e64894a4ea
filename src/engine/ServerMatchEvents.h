#pragma once

#include <string>
#include <vector>

#include "engine/MatchEventData.h"

namespace ludo {

class InGameManager;
class MatchMakingScreen;

// What the match does with the game server's events in the server modes: the table's reports
// (seating, lives, scores, token positions, the turn, the winner), the countdowns, other players'
// rolls and moves, the bot flag and the table's chat. The match controller's handlers of these
// events (MatchEventHandler) come here; it changes the match only through the controller.
class ServerMatchEvents {
 public:
  explicit ServerMatchEvents(InGameManager& owner) : manager(owner) {}

  void OnPlayerDataFound(const std::string& serverResponse);
  void OnMatchStartCountDownFound(const std::string& serverResponse);
  void OnPlayerTurnCountDownFound(const std::string& serverResponse);
  void OnDiceResultFound(const std::string& serverResponse);
  void OnTokenMoveEventFound(const std::string& serverResponse);
  void OnBotFound(const std::string& serverResponse);
  void OnMessageFound(const std::string& serverResponse);
  // Ends the match for the user with the result screen, which counts it as lost; once only.
  void OnLocalPlayerOut();

  // Empty when no entry has the turn (or won).
  [[nodiscard]] static std::string GetPlayerIdWhosTurn(const std::vector<ServerPlayerEntry>& data);
  [[nodiscard]] static std::string CheckWinnerId(const std::vector<ServerPlayerEntry>& data);

 private:
  // False when the start data cannot seat a table; the match then waits for the next report.
  bool StartServerMatch(const std::vector<ServerPlayerEntry>& data);
  void ReadPlayerData(const std::vector<ServerPlayerEntry>& data);
  // The report's entry for the user no longer seats them as a player: not active, or no lives left.
  [[nodiscard]] bool LeavesTheUserOut(const std::vector<ServerPlayerEntry>& data) const;
  [[nodiscard]] MatchMakingScreen* MatchMaking() const;
  [[nodiscard]] bool IsLocalUser(const std::string& userId) const;

  InGameManager& manager;
  bool isLocalUserOut = false;
};

}  // namespace ludo
