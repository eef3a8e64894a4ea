#pragma once

namespace ludo {

// What the match sends to the game server in the server modes; the socket client provides it.
class MatchSocket {
 public:
  virtual ~MatchSocket() = default;
  virtual void SendDiceRoll(int faceValue) = 0;
  virtual void SendMoveToken(int tokenId) = 0;
  virtual void SetGameRunning() = 0;
  virtual void LeaveTable() = 0;
  virtual void ResetConnection() = 0;
};

}  // namespace ludo
