/*
 * Turns each request a match makes of its server into one line of text, appended in call order, so
 * a test can compare the whole exchange without a network.
 */
#pragma once

#include <string>
#include <vector>

#include "contracts/MatchSocket.h"

namespace ludo {

// The game-server client as the match sees it: a settable state and a log of what it was asked.
class RecordingMatchSocket : public MatchSocket {
 public:
  [[nodiscard]] SocketState GetSocketState() const override { return state; }
  // Not logged, unlike a reset: a test sees this change only in the state.
  void SetSocketState(SocketState value) override { state = value; }
  void SetTableId(const std::string& tableId) override { calls.push_back("table " + tableId); }
  void SendDiceRequest(int numberToGenerate) override { calls.push_back("dice " + std::to_string(numberToGenerate)); }
  void SendTokenMoveEvent(const std::string& tokenStatus, int tokenIndex) override {
    calls.push_back("move " + tokenStatus + " " + std::to_string(tokenIndex));
  }
  void SendMessage(const std::string& receiverId, const std::string& title, const std::string& desc) override {
    calls.push_back("message " + receiverId + " " + title + " " + desc);
  }
  // Logs only; the state stays as it was, whereas a reset also drops it to Null.
  void LeaveTable() override { calls.push_back("leave"); }
  void ResetConnection() override {
    state = SocketState::Null;
    calls.push_back("reset");
  }

  SocketState state = SocketState::WaitingForOpponent;
  // Grows until the test clears it; dice request 1 adds "dice 1".
  std::vector<std::string> calls;
};

}  // namespace ludo
