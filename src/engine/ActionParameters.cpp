/*
 * Holds the starting values of the learned table and converts it to and from its stored JSON text.
 * ToJson flattens the rows in the order in which FromJson reads them back, so the two must change
 * together.
 */
#include "engine/ActionParameters.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace ludo {

ActionParameters ActionParameters::Initial() {
  ActionParameters table;
  // Rows follow ActionStates: Chase, row 7, starts as taken 7 times in 10 offers.
  table.actions = {{{10, 10}, {10, 10}, {10, 10}, {8, 10}, {8, 10}, {5, 10}, {1, 10}, {7, 10}, {5, 10}}};
  return table;
}

std::string ActionParameters::ToJson() const {
  nlohmann::json numbers = nlohmann::json::array();
  for (const auto& row : actions) {
    numbers.push_back(row[0]);
    numbers.push_back(row[1]);
  }
  return nlohmann::json{{"actions", numbers}}.dump();
}

std::optional<ActionParameters> ActionParameters::FromJson(std::string_view text) {
  // With exceptions turned off, broken text yields a discarded value, which the object test
  // rejects.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const auto it = parsed.find("actions");
  if (it == parsed.end() || !it->is_array() || it->size() < 18) return std::nullopt;
  ActionParameters table;
  for (std::size_t i = 0; i < 18; ++i) {
    const nlohmann::json& value = (*it)[i];
    if (!value.is_number_integer()) return std::nullopt;
    const auto number = value.get<long long>();
    if (number < 0 || number > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    // Number 7 goes to row 3, column 1.
    table.actions[i / 2][i % 2] = static_cast<std::int32_t>(number);
  }
  return table;
}

}  // namespace ludo
