#pragma once

#include <string>
#include <string_view>

namespace ludo {

// What the match asks of the matchmaking screen while it is open; the screen provides itself
// under this type in the world's services for as long as it exists.
class MatchMakingScreen {
 public:
  virtual ~MatchMakingScreen() = default;
  // The seats as the server fills them (the event's argument list as JSON text).
  virtual void OnPlayerDataFound(const std::string& serverResponse) = 0;
  virtual void SetMessage(std::string_view message) = 0;
  virtual void SetRemainingTime(std::string_view remainingTime) = 0;
  // Closes the screen once the match has started.
  virtual void Close() = 0;
};

}  // namespace ludo
