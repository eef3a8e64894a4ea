#include "realtime/OnlineCounts.h"

#include <optional>

#include "contracts/GameState.h"
#include "net/EventArguments.h"

namespace ludo {

bool OnlineCounts::Store(std::string_view argsJson, GameState& game) {
  const EventArguments args(argsJson);
  const DataView counts = args.First();
  // A count is never negative, and a million players is more than one server seats.
  constexpr int COUNT_MAX = 1000000;
  const std::optional<int> online = counts["online"].IntegerIn(0, COUNT_MAX);
  const std::optional<int> privateTables = counts["private"].IntegerIn(0, COUNT_MAX);
  if (online) game.ONLINE_PLAYERS = *online;
  if (privateTables) game.PRIVATE_TABLE_ONLINE_PLAYERS = *privateTables;
  return online || privateTables;
}

}  // namespace ludo
