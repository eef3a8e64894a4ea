#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludo {

// The learned table: per action state how often the local user took it (column 0) and how often
// it was offered (column 1).
struct ActionParameters {
  std::array<std::array<std::int32_t, 2>, 9> actions{};

  [[nodiscard]] static ActionParameters Initial();
  // The stored form: {"actions": [18 integers, row by row]}.
  [[nodiscard]] std::string ToJson() const;
  // Empty when the text is not a complete table.
  [[nodiscard]] static std::optional<ActionParameters> FromJson(std::string_view text);
};

}  // namespace ludo
