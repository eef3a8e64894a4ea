#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/BoardColors.h"
#include "contracts/MatchDetails.h"
#include "realtime/PrivateRoomRecords.h"

namespace ludo {

// A text member of an outgoing record; an unset one is written as null.
using SocketField = std::optional<std::string>;

// The seat kind every request of this client names.
inline constexpr const char* PLAYER_TYPE_REAL = "Real";

// The payloads sent to the game server. Each is written as a JSON object with one member per
// field, in the order declared here, which the server relies on.

struct connect_userdata {
  SocketField userId, socketId;
};

struct JoiningRequestData {
  SocketField userId, roomId, players, color, type, gameMode, value, isFree, playerType, tournamentId, currentRound,
      remainingTable, RoomType, RoomTime;
};

struct ReconnectData {
  SocketField userId, tableId, playerType;
};

struct DiceRequest {
  SocketField isTest;
  int diceNumber = 0;
  SocketField tableId, userId, playerType;
};

struct TokenMoveRequest {
  SocketField status;
  int tokenIndex = 0;
  SocketField tableId, userId, playerType;
};

struct SendMessageData {
  SocketField from, to, title, desc, tableId, userId, playerType;
};

struct RoomCreateRequestData {
  SocketField players, gameMode, betValue, roomId, isFree, playerType;
};

struct PrivateRoomJoinRequest {
  SocketField userId, roomId, players, color, type, gameMode, value, tableId, isFree, playerType;
};

[[nodiscard]] nlohmann::ordered_json ToJson(const connect_userdata& record);
[[nodiscard]] nlohmann::ordered_json ToJson(const JoiningRequestData& record);
[[nodiscard]] nlohmann::ordered_json ToJson(const ReconnectData& record);
[[nodiscard]] nlohmann::ordered_json ToJson(const DiceRequest& record);
[[nodiscard]] nlohmann::ordered_json ToJson(const TokenMoveRequest& record);
[[nodiscard]] nlohmann::ordered_json ToJson(const SendMessageData& record);
[[nodiscard]] nlohmann::ordered_json ToJson(const RoomCreateRequestData& record);
[[nodiscard]] nlohmann::ordered_json ToJson(const PrivateRoomJoinRequest& record);
[[nodiscard]] nlohmann::ordered_json ToJson(const sendjoinRequest_data& record);
[[nodiscard]] nlohmann::ordered_json ToJson(const apporuve_Join_data& record);

// The values every table request carries, taken from the match record.
[[nodiscard]] std::string ColorName(BoardColors color);
[[nodiscard]] std::string GameModeName(const MatchDetails& match);
[[nodiscard]] JoiningRequestData MakeJoiningRequest(const MatchDetails& match, const std::string& userId);
[[nodiscard]] PrivateRoomJoinRequest MakePrivateRoomJoinRequest(const MatchDetails& match, const std::string& userId,
                                                                const std::string& tableId);
[[nodiscard]] RoomCreateRequestData MakeRoomCreateRequest(const MatchDetails& match);

// The JSON text of a payload as it goes on the wire; text that is not UTF-8 is replaced rather
// than refused, so that one bad chat line cannot stop the outbound queue.
[[nodiscard]] std::string WireText(const nlohmann::ordered_json& payload);

}  // namespace ludo
