#pragma once

#include <string>

namespace ludo {

// One public room of the room list, as the table-selection screen shows and plays it and the
// friends' table screen keeps it for its commission.
struct RoomData {
  std::string roomId;
  std::string roomName;
  double entryAmount = 0;
  double winningAmount = 0;
  double commission = 0;
  int playercount = 0;
  std::string RoomTime;
  std::string RoomType;

  // What the winner takes home: the fees of the whole table less the house's commission in percent.
  [[nodiscard]] static double PrizeOf(double entryFee, int tableSize, double commissionPercent) {
    const double pot = entryFee * tableSize;
    return pot - pot * commissionPercent / 100;
  }
};

}  // namespace ludo
