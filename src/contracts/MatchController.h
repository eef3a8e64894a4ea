#pragma once

#include <string>

#include "contracts/PlayerDetails.h"
#include "runtime/Event.h"

namespace ludo {

// The in-game scene's match controller as the screens and the scene flow use it: ending and
// leaving the match, the table messages and what the result screens show of the seats. The match
// controller provides itself under this type while the in-game scene exists.
class MatchController {
 public:
  virtual ~MatchController() = default;

  // Marks the match as ended: the seats stop and the server connection is reset.
  virtual void StopGame() = 0;
  // Leaves the table and loads the menu scene opening that menu screen.
  virtual void LoadMainMenu(int mainMenuScreen) = 0;
  // Opens the result screen after the usual short delay.
  virtual void ShowWinnerScreen() = 0;
  // A chat text ("m") or a gift ("c") on the table; nothing when no seat has the sender.
  virtual void ShowMessageAndChat(const std::string& senderId, const std::string& receiverId,
                                  const std::string& title, const std::string& desc) = 0;
  // The player of the seat of that user, or nullptr when no seat has them.
  [[nodiscard]] virtual const PlayerDetails* SeatPlayer(const std::string& userId) const = 0;
  // The player of the seat whose gift button was tapped last, or nullptr.
  [[nodiscard]] virtual const PlayerDetails* GiftTarget() const = 0;

  // Raised with the user's new balance text after the balance refresh of the match start.
  Event<std::string> UpdateBalanceEvent;
};

}  // namespace ludo
