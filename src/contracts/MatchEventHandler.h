#pragma once

#include <string>

namespace ludo {

// What the game-server client hands to the match: each handler receives the event's argument
// list as JSON text. The match controller provides itself under this type in server modes.
class MatchEventHandler {
 public:
  virtual ~MatchEventHandler() = default;
  virtual void OnPlayerDataFound(const std::string& serverResponse) = 0;
  virtual void OnMatchStartCountDownFound(const std::string& serverResponse) = 0;
  virtual void OnPlayerTurnCountDownFound(const std::string& serverResponse) = 0;
  virtual void OnDiceResultFound(const std::string& serverResponse) = 0;
  virtual void OnTokenMoveEventFound(const std::string& serverResponse) = 0;
  virtual void OnBotFound(const std::string& serverResponse) = 0;
  virtual void OnMessageFound(const std::string& serverResponse) = 0;
  // The server no longer seats the local user at the running table: the user is out of the match.
  virtual void OnLocalPlayerOut() = 0;
};

}  // namespace ludo
