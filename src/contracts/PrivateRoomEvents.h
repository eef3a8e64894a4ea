#pragma once

#include <string>
#include <vector>

#include "contracts/PrivateRoomData.h"

namespace ludo {

// What the game-server client hands to the private-room flow: the friends' room provides itself
// under this type in the world's services while it exists; without it these events are dropped.
class PrivateRoomEvents {
 public:
  virtual ~PrivateRoomEvents() = default;
  // The table details answer, as the JSON text of the argument list.
  virtual void OnRoomDataFound(const std::string& serverResponse) = 0;
  // The pending-join-request answer, already stored in the socket controller.
  virtual void OnPendingMatchesFound(const std::vector<pending_private_room_data>& tables) = 0;
  virtual void OnJoinRequestFound(const Join_request_msg_data& request) = 0;
  virtual void OnJoinRequestApproved(const onapporuve_success& approval) = 0;
};

}  // namespace ludo
