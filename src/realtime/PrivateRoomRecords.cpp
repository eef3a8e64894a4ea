/*
 * Turns the argument text of three private-room events into plain records. Each public reader
 * parses the text, takes the first argument and gives up when its outer shape is wrong; inside a
 * right shape, a member that cannot be read falls back to a default instead of failing the whole
 * record. The pending-match reader builds its two player lists through one shared helper.
 */
#include "realtime/PrivateRoomRecords.h"

#include "net/EventArguments.h"

namespace ludo {
namespace {

// Entries that are not objects are skipped, so the result can be shorter than the array it was
// read from.
std::vector<pending_player_data> ReadPlayers(DataView table, const char* key) {
  std::vector<pending_player_data> players;
  for (const DataView entry : table[key].Elements()) {
    if (!entry.IsObject()) continue;
    players.push_back({entry["userName"].TextOr(), entry["image"].TextOr(), entry["userId"].Number().value_or(0),
                       entry["socketId"].TextOr()});
  }
  return players;
}

}  // namespace

std::optional<std::vector<pending_private_room_data>> ReadPendingMatches(const std::string& argsJson) {
  const EventArguments args(argsJson);
  const DataView first = args.First();
  // An empty array passes this test and gives an empty list, which callers can tell from the
  // nullopt of an unreadable answer.
  if (!first.IsArray()) return std::nullopt;
  std::vector<pending_private_room_data> tables;
  for (const DataView entry : first.Elements()) {
    if (!entry.IsObject()) continue;
    pending_private_room_data table;
    table.tableId = entry["tableId"].Number().value_or(0);
    table.roomId = entry["roomId"].Number().value_or(0);
    table.matchPlayers = entry["matchPlayers"].Number().value_or(0);
    table.adminCommision = entry["adminCommision"].Number().value_or(0);
    table.matchValue = entry["matchValue"].Number().value_or(0);
    table.players = ReadPlayers(entry, "players");
    table.players1 = ReadPlayers(entry, "players1");
    tables.push_back(std::move(table));
  }
  return tables;
}

std::optional<Join_request_msg_data> ReadJoinRequest(const std::string& argsJson) {
  const EventArguments args(argsJson);
  const DataView first = args.First();
  if (!first.IsObject()) return std::nullopt;
  return Join_request_msg_data{first["tableIdTOJoin"].Number().value_or(0), first["senderUserName"].TextOr(),
                               first["senderSocketId"].TextOr()};
}

std::optional<onapporuve_success> ReadApproval(const std::string& argsJson) {
  const EventArguments args(argsJson);
  const DataView first = args.First();
  if (!first.IsObject()) return std::nullopt;
  return onapporuve_success{first["tableId"].TextOr()};
}

}  // namespace ludo
