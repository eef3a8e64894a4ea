#pragma once

#include <array>
#include <string>
#include <vector>

#include "contracts/GameMode.h"
#include "net/DataView.h"
#include "contracts/RoomData.h"

namespace ludo {

// The rooms of a room-list answer, one list per table size (2, 3 and 4 players), each sorted by
// entry fee with equal fees in the server's order, plus the private room the friends' table uses.
// Rows come from the server, so a row that cannot be played is skipped with a log line.
class RoomLists {
 public:
  static constexpr int MIN_TABLE_SIZE = 2;
  static constexpr int MAX_TABLE_SIZE = 4;
  // Bounds that keep an absurd row from reaching money texts or the screen.
  static constexpr double MAX_ENTRY_FEE = 10'000'000;
  static constexpr std::size_t MAX_TEXT_LENGTH = 256;
  static constexpr std::size_t MAX_ROWS = 500;

  // Reads the rows of a room-list answer's result. In the friends' mode every public room takes the
  // private room's commission. A private row found here replaces friendRoom and commisionFriend
  // (a fraction); without one they keep what they were. False when the answer has no list of rows,
  // or has rows and none of them is usable; an empty list is a server with no rooms.
  [[nodiscard]] bool Read(DataView result, GameMode mode, std::string& friendRoom, double& commisionFriend);

  // The rooms of a table size; an empty list for a size outside 2..4.
  [[nodiscard]] const std::vector<RoomData>& Of(int tableSize) const;

 private:
  std::array<std::vector<RoomData>, MAX_TABLE_SIZE - MIN_TABLE_SIZE + 1> lists;
};

}  // namespace ludo
