/*
 * Reads a parsed JSON value without throwing on a missing key, a wrong type or an index past the
 * end. Navigation returns further views, and the typed readers return nullopt, false or a fallback
 * when the value does not suit. A view is only a pointer into the document, so the document must
 * outlive it and stay unchanged meanwhile.
 */
#include "net/DataView.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "net/DataRules.h"

namespace ludo {

using nlohmann::json;

DataView DataView::operator[](std::string_view key) const {
  // An empty view answers with another empty view, so a chain like view["a"]["b"] needs no check
  // in between.
  if (!value || !value->is_object()) return {};
  const auto it = value->find(key);
  return it == value->end() ? DataView{} : DataView{&*it};
}

DataView DataView::At(std::size_t index) const {
  if (!value || !value->is_array() || index >= value->size()) return {};
  return DataView{&(*value)[index]};
}

std::vector<DataView> DataView::Elements() const {
  std::vector<DataView> elements;
  if (!value || !value->is_array()) return elements;
  elements.reserve(value->size());
  // The views point at the array's own elements; nothing is copied.
  for (const json& element : *value) elements.emplace_back(&element);
  return elements;
}

std::size_t DataView::Size() const { return value && value->is_array() ? value->size() : 0; }

// A JSON null counts as absent, just like a missing key.
bool DataView::Present() const { return value && !value->is_null(); }

bool DataView::IsObject() const { return value && value->is_object(); }

bool DataView::IsArray() const { return value && value->is_array(); }

std::optional<std::string> DataView::Text() const {
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  // A number gives its JSON text, so 5 reads as "5" and 5.0 as "5.0"; booleans, null, arrays and
  // objects have no text.
  if (value->is_number()) return value->dump();
  return std::nullopt;
}

std::optional<std::string> DataView::FilledText() const {
  std::optional<std::string> text = Text();
  if (!text || text->empty()) return std::nullopt;
  return text;
}

std::optional<std::string> DataView::String() const {
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::string DataView::TextOr(std::string_view fallback) const {
  std::optional<std::string> text = Text();
  return text ? std::move(*text) : std::string(fallback);
}

std::string DataView::Written() const {
  if (!value) return {};
  if (value->is_string()) return value->get<std::string>();
  // Compact JSON on one line. Invalid UTF-8 is replaced, where the default handler would throw.
  return value->dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::string> DataView::Id() const {
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  // A number with a fraction is no id: 5.0 is refused, as its text would be "5.0" and not "5".
  if (value->is_number_integer()) return value->dump();
  return std::nullopt;
}

std::optional<long long> DataView::Integer() const {
  if (!value) return std::nullopt;
  // Must come before the signed case: is_number_integer is true for unsigned values too, and one
  // above the signed maximum would turn negative there.
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return std::nullopt;
    return static_cast<long long>(number);
  }
  if (value->is_number_integer()) return value->get<std::int64_t>();
  if (value->is_string()) return DataRules::IntegerOfText(value->get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<int> DataView::IntegerIn(int min, int max) const {
  const std::optional<long long> number = Integer();
  // Compared as long long before narrowing, so 4294967297 is refused rather than becoming 1. Both
  // bounds are included.
  if (!number || *number < min || *number > max) return std::nullopt;
  return static_cast<int>(*number);
}

std::optional<double> DataView::Number() const {
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const double number = value->get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
  }
  if (value->is_string()) return DataRules::NumberOfText(value->get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<std::string> DataView::Amount() const {
  std::optional<std::string> text = Text();
  // Numbers are judged by their text as well: 150.5 passes, while 150.125 and -5 do not.
  if (!text || !DataRules::IsAmountText(*text)) return std::nullopt;
  return text;
}

// Accepts 1 and 1.0, but neither the string "1" nor true.
bool DataView::IsNumberOne() const { return value && value->is_number() && value->get<double>() == 1; }

// Neither the string "true" nor the number 1 counts.
bool DataView::IsTrue() const { return value && value->is_boolean() && value->get<bool>(); }

}  // namespace ludo
