#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ludo {

// What the game server tells about private rooms, read member by member; a missing or unusable
// member leaves its default.

struct pending_player_data {
  std::string userName;
  std::string image;
  double userId = 0;
  std::string socketId;
};

struct pending_private_room_data {
  double tableId = 0;
  double roomId = 0;
  double matchPlayers = 0;
  double adminCommision = 0;
  double matchValue = 0;
  std::vector<pending_player_data> players;
  std::vector<pending_player_data> players1;
};

struct Join_request_msg_data {
  double tableIdTOJoin = 0;
  std::string senderUserName;
  std::string senderSocketId;
};

struct onapporuve_success {
  std::string tableId;
};

// Each reads argument 0 of an event's argument list; nothing when it is not of the expected shape
// (an array of objects, or an object).
[[nodiscard]] std::optional<std::vector<pending_private_room_data>> ReadPendingMatches(const std::string& argsJson);
[[nodiscard]] std::optional<Join_request_msg_data> ReadJoinRequest(const std::string& argsJson);
[[nodiscard]] std::optional<onapporuve_success> ReadApproval(const std::string& argsJson);

}  // namespace ludo
