/*
 * Turns a room-list answer into one fee-ordered list per table size. Read walks the same rows
 * twice: the first pass settles the private room and its commission, the second builds the public
 * rooms, which may need that commission for their prize. The small readers above it return nothing
 * for a missing or out-of-range field, leaving Read to decide whether the row is dropped or a
 * default is used. Each Read clears the lists first, so pointers to rooms obtained earlier through
 * Of must not be kept across it.
 */
#include "setup/RoomLists.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <spdlog/spdlog.h>

namespace ludo {

namespace {

std::optional<std::string> TextOf(DataView row, const char* key) {
  std::optional<std::string> text = row[key].String();
  // Overlong text counts as missing rather than being cut, so a shortened room id can never be
  // used.
  if (!text || text->size() > RoomLists::MAX_TEXT_LENGTH) return std::nullopt;
  return text;
}

// A duration may come as a number of seconds or as its text; the room keeps the text.
std::string SecondsTextOf(DataView row, const char* key) {
  if (std::optional<std::string> text = TextOf(row, key)) return *text;
  // The upper bound keeps the cast in range, and the cast drops fractions: 90.7 becomes "90".
  if (std::optional<double> seconds = row[key].Number(); seconds && *seconds >= 0 && *seconds < 1e9)
    return std::to_string(static_cast<long long>(*seconds));
  return "";
}

std::optional<double> FeeOf(DataView row) {
  std::optional<double> fee = row["entryFee"].Number();
  if (!fee || *fee < 0 || *fee > RoomLists::MAX_ENTRY_FEE) return std::nullopt;
  return fee;
}

std::optional<double> CommissionOf(DataView row) {
  std::optional<double> commission = row["commision"].Number();
  if (!commission || *commission < 0 || *commission > 100) return std::nullopt;
  return commission;
}

std::optional<int> TableSizeOf(DataView row) {
  std::optional<double> players = row["players"].Number();
  // The whole-number test comes before the cast, which would otherwise turn 2.5 players into a
  // table of 2.
  if (!players || *players != std::floor(*players) || *players < RoomLists::MIN_TABLE_SIZE ||
      *players > RoomLists::MAX_TABLE_SIZE)
    return std::nullopt;
  return static_cast<int>(*players);
}

// "Yes" or "No" somewhere in the flag; anything else says nothing about the room.
enum class Privacy { Private, Public, Unknown };
Privacy PrivacyOf(DataView row) {
  const std::optional<std::string> flag = TextOf(row, "isPrivate");
  if (!flag) return Privacy::Unknown;
  // The match is case-sensitive and "Yes" is tried first, so a flag holding both words is private
  // and "yes" is Unknown.
  if (flag->find("Yes") != std::string::npos) return Privacy::Private;
  if (flag->find("No") != std::string::npos) return Privacy::Public;
  return Privacy::Unknown;
}

}  // namespace

bool RoomLists::Read(DataView result, GameMode mode, std::string& friendRoom, double& commisionFriend) {
  // Cleared before the answer is checked, so a failed read leaves no rooms from an earlier one.
  for (auto& list : lists) list.clear();
  if (!result.IsArray()) {
    spdlog::warn("room list answer has no result array");
    return false;
  }
  std::size_t usable = 0;
  if (result.Size() > MAX_ROWS) spdlog::warn("room list has {} rows, reading the first {}", result.Size(), MAX_ROWS);
  const std::size_t rows = std::min(result.Size(), MAX_ROWS);

  // The private room comes first because the friends' mode prices every public room with its commission.
  for (std::size_t i = 0; i < rows; ++i) {
    const DataView row = result.At(i);
    if (!row.IsObject() || PrivacyOf(row) != Privacy::Private) continue;
    const std::optional<std::string> id = TextOf(row, "roomId");
    const std::optional<double> commission = CommissionOf(row);
    if (!id || id->empty() || !commission) {
      spdlog::warn("private room row {} skipped: no usable room id or commission", i);
      continue;
    }
    // With several usable private rows, the last one wins.
    friendRoom = *id;
    // The row gives a percentage and the caller keeps a fraction: 5 becomes 0.05, and the public
    // pass multiplies it back to 5.
    commisionFriend = *commission / 100;
    // A private row counts as usable, so an answer holding only that row succeeds with all public
    // lists empty.
    ++usable;
  }

  for (std::size_t i = 0; i < rows; ++i) {
    const DataView row = result.At(i);
    const Privacy privacy = row.IsObject() ? PrivacyOf(row) : Privacy::Unknown;
    if (privacy == Privacy::Private) continue;
    if (privacy == Privacy::Unknown) {
      spdlog::warn("room row {} skipped: not a room or no privacy flag", i);
      continue;
    }
    const std::optional<std::string> id = TextOf(row, "roomId");
    const std::optional<double> fee = FeeOf(row);
    const std::optional<int> tableSize = TableSizeOf(row);
    const std::optional<double> ownCommission = CommissionOf(row);
    const bool friends = mode == GameMode::PlAY_WITH_FRIENDS;
    // A public row's own commission is required only outside the friends' mode, where it is not
    // used.
    if (!id || id->empty() || !fee || !tableSize || (!friends && !ownCommission)) {
      spdlog::warn("room row {} skipped: room id, entry fee, table size or commission unusable", i);
      continue;
    }
    RoomData room;
    room.roomId = *id;
    room.roomName = TextOf(row, "roomTitle").value_or("");
    room.entryAmount = *fee;
    room.commission = friends ? commisionFriend * 100 : *ownCommission;
    room.winningAmount = RoomData::PrizeOf(room.entryAmount, *tableSize, room.commission);
    const double joined = row["playerCount"].Number().value_or(0);
    // A count outside 0 to 1e6 becomes 0 rather than dropping the row; the range also keeps the
    // cast within int.
    room.playercount = joined >= 0 && joined <= 1e6 ? static_cast<int>(joined) : 0;
    room.RoomTime = SecondsTextOf(row, "RoomTime");
    room.RoomType = TextOf(row, "RoomType").value_or("");
    // Table sizes 2, 3 and 4 map to indexes 0, 1 and 2; TableSizeOf has already ruled out others.
    lists[static_cast<std::size_t>(*tableSize - MIN_TABLE_SIZE)].push_back(std::move(room));
    ++usable;
  }

  for (auto& list : lists)
    std::stable_sort(list.begin(), list.end(),
                     [](const RoomData& a, const RoomData& b) { return a.entryAmount < b.entryAmount; });
  if (rows > 0 && usable == 0) spdlog::warn("room list answer has {} rows and none usable", rows);
  return rows == 0 || usable > 0;
}

const std::vector<RoomData>& RoomLists::Of(int tableSize) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<RoomData> none;
  if (tableSize < MIN_TABLE_SIZE || tableSize > MAX_TABLE_SIZE) return none;
  return lists[static_cast<std::size_t>(tableSize - MIN_TABLE_SIZE)];
}

}  // namespace ludo
