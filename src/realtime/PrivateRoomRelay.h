#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "realtime/PrivateRoomRecords.h"
#include "runtime/Scheduler.h"

namespace ludo {

class Behaviour;
class PrivateRoomEvents;

// The game server's private-room notices, read as they arrive and handed to the private-room
// screen when it is open: the player's pending join requests (which the loading screen waits for
// a limited time), a request to join the player's table, and the approval of the player's own
// request. The wait is a delayed call of the socket controller that keeps the relay.
class PrivateRoomRelay {
 public:
  explicit PrivateRoomRelay(Behaviour& relayOwner) : owner(relayOwner) {}

  // Runs onUnanswered when no pending join requests reached an open screen within the time.
  void ExpectPendingMatches(double seconds, std::function<void()> onUnanswered);
  void OnPendingMatches(const std::string& data);
  void OnJoinRequest(const std::string& data);
  void OnJoinApproval(const std::string& data);
  [[nodiscard]] const std::vector<pending_private_room_data>& PendingMatches() const { return pending; }

 private:
  // Hands a notice that could be read to the private-room screen, when one is open.
  template <typename Record>
  void Forward(const std::optional<Record>& notice, const char* what, void (PrivateRoomEvents::*handler)(const Record&));

  Behaviour& owner;
  std::vector<pending_private_room_data> pending;
  CallId wait = 0;
};

}  // namespace ludo
