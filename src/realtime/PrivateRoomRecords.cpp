#include "realtime/PrivateRoomRecords.h"

#include <nlohmann/json.hpp>

#include "realtime/SocketArguments.h"

namespace ludo {
namespace {

using nlohmann::json;

std::vector<pending_player_data> ReadPlayers(const json& table, const char* key) {
  std::vector<pending_player_data> players;
  auto it = table.find(key);
  if (it == table.end() || !it->is_array()) return players;
  for (const json& entry : *it) {
    if (!entry.is_object()) continue;
    players.push_back({SocketArguments::TextMember(entry, "userName"), SocketArguments::TextMember(entry, "image"),
                       SocketArguments::NumberMember(entry, "userId"), SocketArguments::TextMember(entry, "socketId")});
  }
  return players;
}

}  // namespace

std::optional<std::vector<pending_private_room_data>> ReadPendingMatches(const std::string& argsJson) {
  const std::optional<json> first = SocketArguments::First(argsJson);
  if (!first || !first->is_array()) return std::nullopt;
  std::vector<pending_private_room_data> tables;
  for (const json& entry : *first) {
    if (!entry.is_object()) continue;
    pending_private_room_data table;
    table.tableId = SocketArguments::NumberMember(entry, "tableId");
    table.roomId = SocketArguments::NumberMember(entry, "roomId");
    table.matchPlayers = SocketArguments::NumberMember(entry, "matchPlayers");
    table.adminCommision = SocketArguments::NumberMember(entry, "adminCommision");
    table.matchValue = SocketArguments::NumberMember(entry, "matchValue");
    table.players = ReadPlayers(entry, "players");
    table.players1 = ReadPlayers(entry, "players1");
    tables.push_back(std::move(table));
  }
  return tables;
}

std::optional<Join_request_msg_data> ReadJoinRequest(const std::string& argsJson) {
  const std::optional<json> first = SocketArguments::First(argsJson);
  if (!first || !first->is_object()) return std::nullopt;
  return Join_request_msg_data{SocketArguments::NumberMember(*first, "tableIdTOJoin"),
                               SocketArguments::TextMember(*first, "senderUserName"),
                               SocketArguments::TextMember(*first, "senderSocketId")};
}

std::optional<onapporuve_success> ReadApproval(const std::string& argsJson) {
  const std::optional<json> first = SocketArguments::First(argsJson);
  if (!first || !first->is_object()) return std::nullopt;
  return onapporuve_success{SocketArguments::TextMember(*first, "tableId")};
}

}  // namespace ludo
