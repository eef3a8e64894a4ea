#pragma once

namespace ludo {

// The columns of the statistics table.
enum class MatchCounters : int {
  ClassicWin = 0,
  QuickWin = 1,
  ClassicLose = 2,
  QuickLose = 3,
};

}  // namespace ludo
