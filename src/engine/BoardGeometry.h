#pragma once

namespace ludo::board {

// The board's side in the in-game scene, in logical pixels.
constexpr int SIDE = 520;
constexpr int TRACK_CELLS = 52;
constexpr int HOME_CELLS = 6;
constexpr int END_POS = 57;
constexpr int LAST_TRACK_POS = 51;
constexpr int YARD_LAYER = 10;

// Seats follow each other along the track as 0, 3, 2, 1, so seat s owns quadrant s with 1 and 3
// exchanged.
[[nodiscard]] constexpr int QuadrantOfSeat(int seat) { return seat == 1 ? 3 : seat == 3 ? 1 : seat; }
[[nodiscard]] constexpr int GlobalValueOfSeat(int seat) { return 13 * QuadrantOfSeat(seat); }

// Position on the common track (1..52) of a local position, or -1 off the track.
[[nodiscard]] constexpr int GlobalPosition(int localPos, int globalValue) {
  if (localPos < 1 || localPos > LAST_TRACK_POS) return -1;
  const int g = localPos + globalValue;
  return g > TRACK_CELLS ? g - TRACK_CELLS : g;
}

[[nodiscard]] constexpr bool IsSafeCell(int localPos) {
  switch (localPos) {
    case 1: case 9: case 14: case 22: case 27: case 35: case 40: case 48: return true;
    default: return false;
  }
}

// Safe cells and the home lane cannot be captured on.
[[nodiscard]] constexpr bool IsStopPoint(int localPos) { return localPos > LAST_TRACK_POS || IsSafeCell(localPos); }

[[nodiscard]] constexpr bool IsHorizontalTrackCell(int globalPos) {
  return (globalPos >= 1 && globalPos <= 5) || (globalPos >= 11 && globalPos <= 13) ||
         (globalPos >= 19 && globalPos <= 24) || (globalPos >= 26 && globalPos <= 31) ||
         (globalPos >= 37 && globalPos <= 39) || (globalPos >= 45 && globalPos <= 50) || globalPos == 52;
}

// For a track cell whether the global position is horizontal; for a home cell whether the owning
// seat's lane runs horizontally.
[[nodiscard]] constexpr bool IsOnHorizontalLane(bool isGlobalPos, int pos, int globalValue) {
  if (isGlobalPos) return IsHorizontalTrackCell(pos);
  return globalValue == 0 || globalValue == 26;
}

}  // namespace ludo::board
