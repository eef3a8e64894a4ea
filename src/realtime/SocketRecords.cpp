/*
 * Builds the records the client sends to the game server and turns them into JSON. The Make
 * functions fill a request from the match details, a ToJson overload chosen by the record's type
 * lays it out as an object, and WireText turns such an object into text. Member names and their
 * order are fixed here, apart from the struct definitions, so a field added to a struct is not
 * sent until its ToJson names it too.
 */
#include "realtime/SocketRecords.h"

#include <initializer_list>
#include <utility>

namespace ludo {
namespace {

using nlohmann::ordered_json;

// A text, not a JSON boolean; the three Make functions below all send it.
constexpr const char* IS_FREE = "No";

// An unset field becomes JSON null, so its key still appears in the message; an empty string stays
// an empty string.
ordered_json Text(const SocketField& field) { return field ? ordered_json(*field) : ordered_json(nullptr); }

// Members keep the order of the list, because ordered_json stores keys as they are inserted. A
// name listed twice would keep its first place and take the last value.
ordered_json WriteRecord(std::initializer_list<std::pair<const char*, ordered_json>> members) {
  // Starting from an object makes an empty list give {} rather than null.
  ordered_json object = ordered_json::object();
  for (const auto& [name, value] : members) object[name] = value;
  return object;
}

}  // namespace

ordered_json ToJson(const connect_userdata& r) {
  return WriteRecord({{"userId", Text(r.userId)}, {"socketId", Text(r.socketId)}});
}

ordered_json ToJson(const JoiningRequestData& r) {
  return WriteRecord({{"userId", Text(r.userId)},
                      {"roomId", Text(r.roomId)},
                      {"players", Text(r.players)},
                      {"color", Text(r.color)},
                      {"type", Text(r.type)},
                      {"gameMode", Text(r.gameMode)},
                      {"value", Text(r.value)},
                      {"isFree", Text(r.isFree)},
                      {"playerType", Text(r.playerType)},
                      {"tournamentId", Text(r.tournamentId)},
                      {"currentRound", Text(r.currentRound)},
                      {"remainingTable", Text(r.remainingTable)},
                      {"RoomType", Text(r.RoomType)},
                      {"RoomTime", Text(r.RoomTime)}});
}

ordered_json ToJson(const ReconnectData& r) {
  return WriteRecord({{"userId", Text(r.userId)}, {"tableId", Text(r.tableId)}, {"playerType", Text(r.playerType)}});
}

// diceNumber bypasses Text and keeps the JSON type of its member, while the other members are text
// or null.
ordered_json ToJson(const DiceRequest& r) {
  return WriteRecord({{"isTest", Text(r.isTest)},
                      {"diceNumber", r.diceNumber},
                      {"tableId", Text(r.tableId)},
                      {"userId", Text(r.userId)},
                      {"playerType", Text(r.playerType)}});
}

// As with the dice request, tokenIndex goes in directly and not as text.
ordered_json ToJson(const TokenMoveRequest& r) {
  return WriteRecord({{"status", Text(r.status)},
                      {"tokenIndex", r.tokenIndex},
                      {"tableId", Text(r.tableId)},
                      {"userId", Text(r.userId)},
                      {"playerType", Text(r.playerType)}});
}

ordered_json ToJson(const SendMessageData& r) {
  return WriteRecord({{"from", Text(r.from)},
                      {"to", Text(r.to)},
                      {"title", Text(r.title)},
                      {"desc", Text(r.desc)},
                      {"tableId", Text(r.tableId)},
                      {"userId", Text(r.userId)},
                      {"playerType", Text(r.playerType)}});
}

ordered_json ToJson(const RoomCreateRequestData& r) {
  return WriteRecord({{"players", Text(r.players)},
                      {"gameMode", Text(r.gameMode)},
                      {"betValue", Text(r.betValue)},
                      {"roomId", Text(r.roomId)},
                      {"isFree", Text(r.isFree)},
                      {"playerType", Text(r.playerType)}});
}

ordered_json ToJson(const PrivateRoomJoinRequest& r) {
  return WriteRecord({{"userId", Text(r.userId)},
                      {"roomId", Text(r.roomId)},
                      {"players", Text(r.players)},
                      {"color", Text(r.color)},
                      {"type", Text(r.type)},
                      {"gameMode", Text(r.gameMode)},
                      {"value", Text(r.value)},
                      {"tableId", Text(r.tableId)},
                      {"isFree", Text(r.isFree)},
                      {"playerType", Text(r.playerType)}});
}

// Members are assigned as they are, without the null mapping of Text.
ordered_json ToJson(const sendjoinRequest_data& r) {
  ordered_json out = ordered_json::object();
  out["tableIdTOJoin"] = r.tableIdTOJoin;
  out["senderUserId"] = r.senderUserId;
  out["senderUserName"] = r.senderUserName;
  out["senderSocketId"] = r.senderSocketId;
  out["receiverSocketId"] = r.receiverSocketId;
  return out;
}

ordered_json ToJson(const apporuve_Join_data& r) {
  ordered_json out = ordered_json::object();
  out["tableIdTOJoin"] = r.tableIdTOJoin;
  out["senderSocketId"] = r.senderSocketId;
  return out;
}

// The switch has no default label, so a compiler that checks enum switches can point out a colour
// added later. Until it gets a case, such a colour is sent as "Red", like any value outside the
// enum.
std::string ColorName(BoardColors color) {
  switch (color) {
    case BoardColors::BLUE:
      return "Blue";
    case BoardColors::YELLOW:
      return "Yellow";
    case BoardColors::GREEN:
      return "Green";
    case BoardColors::RED:
      break;
  }
  return "Red";
}

std::string GameModeName(const MatchDetails& match) { return match.isQuickMode ? "Quick" : "Classic"; }

// Sets every member that ToJson writes for this record. Numbers travel as decimal text, so four
// players become "4".
JoiningRequestData MakeJoiningRequest(const MatchDetails& match, const std::string& userId) {
  JoiningRequestData r;
  r.userId = userId;
  r.roomId = match.roomId;
  r.players = std::to_string(match.numberOfPlayers);
  r.color = ColorName(match.userChoosenColor);
  r.type = PLAYER_TYPE_REAL;
  r.gameMode = GameModeName(match);
  r.value = match.entryAmount;
  r.isFree = IS_FREE;
  r.playerType = PLAYER_TYPE_REAL;
  // The room id is sent twice, as roomId and as tournamentId.
  r.tournamentId = match.roomId;
  r.currentRound = std::to_string(match.currentTournamentRound);
  r.remainingTable = match.remainingTime;
  r.RoomType = match.RoomType;
  r.RoomTime = match.RoomTime;
  return r;
}

// Differs from the plain joining request in naming the table to join and in carrying no
// tournament, round or room type and time members.
PrivateRoomJoinRequest MakePrivateRoomJoinRequest(const MatchDetails& match, const std::string& userId,
                                                  const std::string& tableId) {
  PrivateRoomJoinRequest r;
  r.userId = userId;
  r.roomId = match.roomId;
  r.players = std::to_string(match.numberOfPlayers);
  r.color = ColorName(match.userChoosenColor);
  r.type = PLAYER_TYPE_REAL;
  r.gameMode = GameModeName(match);
  r.value = match.entryAmount;
  r.tableId = tableId;
  r.isFree = IS_FREE;
  r.playerType = PLAYER_TYPE_REAL;
  return r;
}

// Takes no user id and no colour; the entry amount travels as betValue here, not as value as in
// the joining requests.
RoomCreateRequestData MakeRoomCreateRequest(const MatchDetails& match) {
  RoomCreateRequestData r;
  r.players = std::to_string(match.numberOfPlayers);
  r.gameMode = GameModeName(match);
  r.betValue = match.entryAmount;
  r.roomId = match.roomId;
  r.isFree = IS_FREE;
  r.playerType = PLAYER_TYPE_REAL;
  return r;
}

std::string WireText(const ordered_json& payload) {
  // Indent -1 gives one compact line such as {"userId":"7","socketId":null}, and false leaves
  // non-ASCII characters as UTF-8. The replace handler puts U+FFFD in place of invalid UTF-8; the
  // default handler would throw, so one broken byte in a player's message would stop the send.
  return payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace ludo
