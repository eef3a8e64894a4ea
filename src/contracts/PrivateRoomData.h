#pragma once

#include <cmath>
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

// What is sent to ask a table's player for a seat, and to admit (or turn away) the one who asked.
struct sendjoinRequest_data {
  long long tableIdTOJoin = 0;
  long long senderUserId = 0;
  std::string senderUserName;
  std::string senderSocketId;
  std::string receiverSocketId;
};

struct apporuve_Join_data {
  std::string tableIdTOJoin;
  std::string senderSocketId;
};

// A listed table id as the whole number the requests carry; nothing for a fraction, a negative or
// a number past what a double holds exactly.
[[nodiscard]] inline std::optional<long long> ListedTableId(double tableId) {
  constexpr double EXACT_LIMIT = 9007199254740991.0;  // 2^53 - 1
  if (!std::isfinite(tableId) || tableId < 1 || tableId > EXACT_LIMIT || std::floor(tableId) != tableId)
    return std::nullopt;
  return static_cast<long long>(tableId);
}

}  // namespace ludo
