#pragma once

namespace ludo {

inline constexpr const char* VERSION = "0.1.0";

}  // namespace ludo
