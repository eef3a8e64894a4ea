/*
 * Turns the raw text of server events into typed values, or into nothing when a required member is
 * missing or out of range. The readers wrap the text in EventArguments, take argument 0 and pick
 * its members through DataView. Optional members fall back to empty, false or unset without
 * costing the event. No state is kept between calls.
 */
#include "engine/MatchEventData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <spdlog/spdlog.h>

#include "engine/TokenScript.h"
#include "net/EventArguments.h"

namespace ludo {
namespace {

// All or nothing: one bad token discards the whole list, so a seat is never half updated. Fewer
// than four tokens are accepted, and an empty array gives an empty list, which differs from the
// unset result for a missing one. Repeated indices are kept in the order received.
std::optional<std::vector<ServerTokenPosition>> ReadFourToken(DataView entry, const std::string& userId) {
  const DataView tokens = entry["fourToken"];
  if (!tokens.IsArray()) return std::nullopt;
  if (tokens.Size() > 4) {
    spdlog::warn("player {}: {} token positions reported, positions not applied", userId, tokens.Size());
    return std::nullopt;
  }
  std::vector<ServerTokenPosition> positions;
  for (const DataView token : tokens.Elements()) {
    const std::optional<int> index = token["tokenIndex"].IntegerIn(0, 3);
    const std::optional<int> position = token["position"].IntegerIn(0, TokenScript::END_POS);
    if (!index || !position) {
      spdlog::warn("player {}: unreadable token position {}, positions not applied", userId, token.Written());
      return std::nullopt;
    }
    positions.push_back({*index, *position});
  }
  return positions;
}

std::optional<ServerPlayerEntry> ReadEntry(DataView entry) {
  ServerPlayerEntry player;
  const std::optional<std::string> userId = entry["userId"].Id();
  const std::optional<std::string> status = entry["status"].String();
  // Only these two members are required; without them the entry can be tied to no seat or has no
  // state to apply.
  if (!userId || !status) return std::nullopt;
  player.userId = *userId;
  player.status = *status;
  player.userName = entry["userName"].String().value_or("");
  player.image = entry["image"].String().value_or("");
  // The range is tested on the double before the cast, so a huge value cannot overflow the int.
  // 99.7 passes and becomes 99, 100 leaves the lives unset, and -0.5 is refused instead of being
  // cut to 0.
  if (const std::optional<double> lifes = entry["totalLifes"].Number();
      lifes && *lifes >= 0 && *lifes < MatchEventData::MAX_LIFES + 1)
    player.totalLifes = static_cast<int>(std::trunc(*lifes));
  if (const DataView score = entry["Score"]; score.Present()) player.Score = score.Written();
  // Any positive number counts as 1, the rest as 0. A missing value stays unset, so "not reported"
  // can be told from "no kill".
  if (const std::optional<double> kill = entry["isOneKill"].Number()) player.isOneKill = *kill > 0 ? 1 : 0;
  player.isturn = entry["isturn"].IsTrue();
  player.isWin = entry["isWin"].IsTrue();
  // An unusable token list leaves only this member unset; the rest of the entry still counts.
  player.fourToken = ReadFourToken(entry, player.userId);
  player.isStart = entry["isStart"].IsTrue();
  player.tableId = entry["tableId"].String().value_or("");
  player.isBot = entry["isBot"].IsTrue();
  return player;
}

// Argument 0 when it is an object; logs and gives nothing otherwise.
DataView ObjectArgument(const EventArguments& args, const char* what) {
  const DataView argument = args.First();
  if (!argument.IsObject()) {
    spdlog::warn("{} dropped: argument 0 is not an object", what);
    return {};
  }
  return argument;
}

}  // namespace

std::optional<std::vector<ServerPlayerEntry>> MatchEventData::ReadPlayerObjects(std::string_view serverResponse) {
  const EventArguments args(serverResponse);
  const DataView argument = args.First();
  if (!argument.IsArray()) {
    spdlog::warn("player data dropped: argument 0 is not an array");
    return std::nullopt;
  }
  std::vector<ServerPlayerEntry> entries;
  for (const DataView element : argument.Elements()) {
    // Duplicates are looked for among accepted entries only, so an unusable entry does not block a
    // later good one of the same user.
    std::optional<ServerPlayerEntry> entry = ReadEntry(element);
    if (!entry) {
      spdlog::warn("player entry without a userId and a text status left out");
    } else if (std::any_of(entries.begin(), entries.end(), [&](const ServerPlayerEntry& seated) {
                 return seated.userId == entry->userId;
               })) {
      // One user on two seats would be built twice and play both; the first seat is theirs.
      spdlog::warn("player {} reported on a second seat; that seat left out", entry->userId);
    } else {
      entries.push_back(std::move(*entry));
    }
  }
  // Reached by an empty array as well as by one whose entries were all left out.
  if (entries.empty()) {
    spdlog::warn("player data dropped: no usable entry");
    return std::nullopt;
  }
  return entries;
}

std::optional<double> MatchEventData::ReadNumber(std::string_view serverResponse) {
  return EventArguments(serverResponse).First().Number();
}

std::string MatchEventData::ReadText(std::string_view serverResponse) {
  return EventArguments(serverResponse).First().Written();
}

// The cast relies on the enumerators being numbered from 0 in face order: face 3 becomes value 2.
std::optional<DiceNumber> MatchEventData::ToDiceNumber(DataView faceValue) {
  const std::optional<int> face = faceValue.IntegerIn(1, 6);
  if (!face) return std::nullopt;
  return static_cast<DiceNumber>(*face - 1);
}

std::optional<ServerDiceResult> MatchEventData::ReadDiceResult(std::string_view serverResponse) {
  const EventArguments args(serverResponse);
  const DataView argument = ObjectArgument(args, "dice result");
  const std::optional<std::string> userId = argument["userId"].Id();
  const std::optional<DiceNumber> number = ToDiceNumber(argument["diceNumber"]);
  if (!userId || !number) return std::nullopt;
  // The roll index is passed on as an optional, so a roll without a usable one is still delivered.
  return ServerDiceResult{*userId, *number, argument["rollIndex"].IntegerIn(0, std::numeric_limits<int>::max())};
}

std::optional<ServerTokenMove> MatchEventData::ReadTokenMove(std::string_view serverResponse) {
  const EventArguments args(serverResponse);
  const DataView argument = ObjectArgument(args, "token move");
  const std::optional<std::string> userId = argument["userId"].Id();
  const std::optional<int> tokenIndex = argument["tokenIndex"].IntegerIn(0, 3);
  // A move carries its face value as "diceNum", a dice result as "diceNumber"; the two keys are
  // not interchangeable.
  const std::optional<DiceNumber> number = ToDiceNumber(argument["diceNum"]);
  if (!userId || !tokenIndex || !number) return std::nullopt;
  return ServerTokenMove{*userId, *tokenIndex, *number};
}

std::optional<ServerTableMessage> MatchEventData::ReadTableMessage(std::string_view serverResponse) {
  const EventArguments args(serverResponse);
  const DataView argument = ObjectArgument(args, "table message");
  const std::optional<std::string> from = argument["from"].Id();
  if (!from) return std::nullopt;
  // Only the sender is required. A missing receiver, title or text arrives as an empty string.
  return ServerTableMessage{*from, argument["to"].Id().value_or(""), argument["title"].String().value_or(""),
                            argument["desc"].String().value_or("")};
}

}  // namespace ludo
