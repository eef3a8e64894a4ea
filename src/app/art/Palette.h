#pragma once

#include <array>
#include <string_view>

#include "runtime/Math.h"

namespace ludo::palette {

// The four seat colours in BoardColors order, with the names the game loads pictures by.
inline constexpr std::array<std::string_view, 4> COLOR_NAMES{"BLUE", "YELLOW", "GREEN", "RED"};
inline constexpr std::array<Color, 4> SEAT_COLORS{Color::FromRgba(32, 120, 230), Color::FromRgba(250, 200, 20),
                                                  Color::FromRgba(40, 175, 75), Color::FromRgba(226, 48, 48)};

inline constexpr Color CREAM = Color::FromRgba(252, 248, 238);
inline constexpr Color CELL_LINE = Color::FromRgba(150, 150, 160);
inline constexpr Color INK = Color::FromRgba(40, 40, 50);
inline constexpr Color GOLD = Color::FromRgba(255, 196, 36);
inline constexpr Color DEEP_PURPLE = Color::FromRgba(52, 20, 96);
inline constexpr Color NIGHT_BLUE = Color::FromRgba(16, 32, 88);

}  // namespace ludo::palette
