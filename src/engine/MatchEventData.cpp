#include "engine/MatchEventData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <spdlog/spdlog.h>

#include "engine/TokenScript.h"

namespace ludo {
namespace {

using nlohmann::json;

const json* Member(const json& object, std::string_view key) {
  auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Ids are texts on the wire; a whole number is taken as its decimal text.
std::optional<std::string> IdText(const json& object, std::string_view key) {
  const json* value = Member(object, key);
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_number_integer()) return value->dump();
  return std::nullopt;
}

std::string TextOr(const json& object, std::string_view key, std::string fallback = {}) {
  const json* value = Member(object, key);
  return value && value->is_string() ? value->get<std::string>() : std::move(fallback);
}

bool IsTrue(const json& object, std::string_view key) {
  const json* value = Member(object, key);
  return value && value->is_boolean() && value->get<bool>();
}

std::optional<double> NumberOf(const json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  double parsed = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  if (ec != std::errc() || ptr != end || !std::isfinite(parsed)) return std::nullopt;
  return parsed;
}

// An integer within [min, max]; fractions and anything out of range are unusable.
std::optional<int> IntIn(const json* value, int min, int max) {
  if (!value) return std::nullopt;
  const std::optional<double> number = NumberOf(*value);
  if (!number || *number != std::floor(*number) || *number < min || *number > max) return std::nullopt;
  return static_cast<int>(*number);
}

std::optional<std::vector<ServerTokenPosition>> ReadFourToken(const json& entry, const std::string& userId) {
  const json* tokens = Member(entry, "fourToken");
  if (!tokens || !tokens->is_array()) return std::nullopt;
  if (tokens->size() > 4) {
    spdlog::warn("player {}: {} token positions reported, positions not applied", userId, tokens->size());
    return std::nullopt;
  }
  std::vector<ServerTokenPosition> positions;
  for (const json& token : *tokens) {
    const std::optional<int> index = token.is_object() ? IntIn(Member(token, "tokenIndex"), 0, 3) : std::nullopt;
    const std::optional<int> position =
        token.is_object() ? IntIn(Member(token, "position"), 0, TokenScript::END_POS) : std::nullopt;
    if (!index || !position) {
      spdlog::warn("player {}: unreadable token position {}, positions not applied", userId, token.dump());
      return std::nullopt;
    }
    positions.push_back({*index, *position});
  }
  return positions;
}

std::optional<ServerPlayerEntry> ReadEntry(const json& entry) {
  if (!entry.is_object()) return std::nullopt;
  ServerPlayerEntry player;
  const std::optional<std::string> userId = IdText(entry, "userId");
  const json* status = Member(entry, "status");
  if (!userId || !status || !status->is_string()) return std::nullopt;
  player.userId = *userId;
  player.status = status->get<std::string>();
  player.userName = TextOr(entry, "userName");
  player.image = TextOr(entry, "image");
  if (const json* lifes = Member(entry, "totalLifes"))
    if (const std::optional<double> number = NumberOf(*lifes); number && *number >= 0 && *number < MatchEventData::MAX_LIFES + 1)
      player.totalLifes = static_cast<int>(std::trunc(*number));
  if (const json* score = Member(entry, "Score"))
    player.Score = score->is_string() ? score->get<std::string>() : score->dump();
  if (const json* kill = Member(entry, "isOneKill")) {
    if (const std::optional<double> number = NumberOf(*kill)) player.isOneKill = *number > 0 ? 1 : 0;
  }
  player.isturn = IsTrue(entry, "isturn");
  player.isWin = IsTrue(entry, "isWin");
  player.fourToken = ReadFourToken(entry, player.userId);
  player.isStart = IsTrue(entry, "isStart");
  player.tableId = TextOr(entry, "tableId");
  player.isBot = IsTrue(entry, "isBot");
  return player;
}

std::optional<json> ObjectArgument(std::string_view serverResponse, const char* what) {
  std::optional<json> argument = MatchEventData::ArgumentZero(serverResponse);
  if (!argument || !argument->is_object()) {
    spdlog::warn("{} dropped: argument 0 is not an object", what);
    return std::nullopt;
  }
  return argument;
}

}  // namespace

std::optional<json> MatchEventData::ArgumentZero(std::string_view serverResponse) {
  json arguments = json::parse(serverResponse, nullptr, false);
  if (arguments.is_discarded() || !arguments.is_array() || arguments.empty()) return std::nullopt;
  return std::move(arguments[0]);
}

std::optional<std::vector<ServerPlayerEntry>> MatchEventData::ReadPlayerObjects(std::string_view serverResponse) {
  const std::optional<json> argument = ArgumentZero(serverResponse);
  if (!argument || !argument->is_array()) {
    spdlog::warn("player data dropped: argument 0 is not an array");
    return std::nullopt;
  }
  std::vector<ServerPlayerEntry> entries;
  for (const json& element : *argument) {
    std::optional<ServerPlayerEntry> entry = ReadEntry(element);
    if (!entry) {
      spdlog::warn("player entry without a text userId and status left out");
    } else if (std::any_of(entries.begin(), entries.end(), [&](const ServerPlayerEntry& seated) {
                 return seated.userId == entry->userId;
               })) {
      // One user on two seats would be built twice and play both; the first seat is theirs.
      spdlog::warn("player {} reported on a second seat; that seat left out", entry->userId);
    } else {
      entries.push_back(std::move(*entry));
    }
  }
  if (entries.empty()) {
    spdlog::warn("player data dropped: no usable entry");
    return std::nullopt;
  }
  return entries;
}

std::optional<double> MatchEventData::ReadNumber(std::string_view serverResponse) {
  const std::optional<json> argument = ArgumentZero(serverResponse);
  return argument ? NumberOf(*argument) : std::nullopt;
}

std::string MatchEventData::ReadText(std::string_view serverResponse) {
  const std::optional<json> argument = ArgumentZero(serverResponse);
  if (!argument) return {};
  return argument->is_string() ? argument->get<std::string>() : argument->dump();
}

std::optional<DiceNumber> MatchEventData::ToDiceNumber(const json& faceValue) {
  const std::optional<int> face = IntIn(&faceValue, 1, 6);
  if (!face) return std::nullopt;
  return static_cast<DiceNumber>(*face - 1);
}

std::optional<ServerDiceResult> MatchEventData::ReadDiceResult(std::string_view serverResponse) {
  const std::optional<json> argument = ObjectArgument(serverResponse, "dice result");
  if (!argument) return std::nullopt;
  const std::optional<std::string> userId = IdText(*argument, "userId");
  const json* face = Member(*argument, "diceNumber");
  const std::optional<DiceNumber> number = face ? ToDiceNumber(*face) : std::nullopt;
  if (!userId || !number) return std::nullopt;
  return ServerDiceResult{*userId, *number, IntIn(Member(*argument, "rollIndex"), 0, std::numeric_limits<int>::max())};
}

std::optional<ServerTokenMove> MatchEventData::ReadTokenMove(std::string_view serverResponse) {
  const std::optional<json> argument = ObjectArgument(serverResponse, "token move");
  if (!argument) return std::nullopt;
  const std::optional<std::string> userId = IdText(*argument, "userId");
  const std::optional<int> tokenIndex = IntIn(Member(*argument, "tokenIndex"), 0, 3);
  const json* face = Member(*argument, "diceNum");
  const std::optional<DiceNumber> number = face ? ToDiceNumber(*face) : std::nullopt;
  if (!userId || !tokenIndex || !number) return std::nullopt;
  return ServerTokenMove{*userId, *tokenIndex, *number};
}

std::optional<ServerTableMessage> MatchEventData::ReadTableMessage(std::string_view serverResponse) {
  const std::optional<json> argument = ObjectArgument(serverResponse, "table message");
  if (!argument) return std::nullopt;
  const std::optional<std::string> from = IdText(*argument, "from");
  if (!from) return std::nullopt;
  return ServerTableMessage{*from, IdText(*argument, "to").value_or(""), TextOr(*argument, "title"),
                            TextOr(*argument, "desc")};
}

}  // namespace ludo
