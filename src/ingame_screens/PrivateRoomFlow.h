#pragma once

#include <vector>

#include "contracts/PrivateRoomEvents.h"
#include "runtime/Behaviour.h"

namespace ludo {

// The game server's private-room notices for the whole in-game scene of a friends' game: table
// details go to the friends' table screen, the pending tables to their list, a request to join
// the user's table becomes the Accept/Reject prompt, and an approval leads to the approved table.
// It provides itself under PrivateRoomEvents in a friends' game only.
class PrivateRoomFlow : public Behaviour, public PrivateRoomEvents {
 public:
  static constexpr const char* JOIN_REQUEST_TEXT = " want to join your table";
  // Longer names are cut to this many characters in the prompt.
  static constexpr std::size_t SENDER_NAME_MAX = 40;

  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void OnRoomDataFound(const std::string& serverResponse) override;
  void OnPendingMatchesFound(const std::vector<pending_private_room_data>& tables) override;
  void OnJoinRequestFound(const Join_request_msg_data& request) override;
  void OnJoinRequestApproved(const onapporuve_success& approval) override;

 private:
  void Answer(const apporuve_Join_data& answer, bool accept);

  bool serving = false;
};

}  // namespace ludo
