#pragma once

#include <string>

#include "contracts/SocketState.h"
#include "runtime/Event.h"

namespace ludo {

// What the match asks of the game-server client in the server modes; the socket controller
// provides itself under this type in the world's services.
class MatchSocket {
 public:
  virtual ~MatchSocket() = default;
  [[nodiscard]] virtual SocketState GetSocketState() const = 0;
  virtual void SetSocketState(SocketState state) = 0;
  virtual void SetTableId(const std::string& tableId) = 0;
  // Queued when the local seat starts its roll; `numberToGenerate` is the face value minus one.
  virtual void SendDiceRequest(int numberToGenerate) = 0;
  virtual void SendTokenMoveEvent(const std::string& tokenStatus, int tokenIndex) = 0;
  // A chat line (title "m") or a gift (title "c") to one player; shown on the own table at once.
  virtual void SendMessage(const std::string& receiverId, const std::string& title, const std::string& desc) = 0;
  virtual void LeaveTable() = 0;
  virtual void ResetConnection() = 0;

  // Raised with a table id that is set outside the practice mode.
  Event<std::string> OnTableIDFOundEvent;
};

}  // namespace ludo
