#pragma once

#include <optional>
#include <string>
#include <vector>

#include "contracts/PrivateRoomData.h"

namespace ludo {

// Each reads argument 0 of an event's argument list; nothing when it is not of the expected shape
// (an array of objects, or an object).
[[nodiscard]] std::optional<std::vector<pending_private_room_data>> ReadPendingMatches(const std::string& argsJson);
[[nodiscard]] std::optional<Join_request_msg_data> ReadJoinRequest(const std::string& argsJson);
[[nodiscard]] std::optional<onapporuve_success> ReadApproval(const std::string& argsJson);

}  // namespace ludo
