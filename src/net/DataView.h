#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ludo {

// A read-only look at one value of outside data, through the rules of DataRules. Every read is
// total: a missing member, a null, a value of another type or one out of range gives nothing (or
// the stated fallback), never an exception. A view points into the document of the ServerAnswer or
// EventArguments it came from and must not outlive it.
//
// - Present: the value exists and is not null.
// - Text: a JSON string as it is, or a JSON number as JSON writes it; nothing else has a text.
// - String: a JSON string only, for members a Part types as text where a number is a broken row.
// - Filled text: a text that is not empty, what an answer's member needs to count as present.
// - Written: a text as it is; any other value as its JSON text (what a log or a countdown shows).
// - Id: a JSON string, or a JSON integer's decimal text.
// - Integer, Number: by the numeric-text rule of DataRules.
// - Amount: a JSON string that is an amount text (DataRules), or a JSON number whose JSON text is one.
// - Number one: the JSON number 1; the text "1" is not the number 1.
// - True: JSON true only; 1 and "true" are not true.
class DataView {
 public:
  DataView() = default;
  explicit DataView(const nlohmann::json* json) : value(json) {}

  // A member of an object; nothing for anything else.
  [[nodiscard]] DataView operator[](std::string_view key) const;
  // An element of an array; nothing for anything else.
  [[nodiscard]] DataView At(std::size_t index) const;
  [[nodiscard]] DataView First() const { return At(0); }
  // The elements of an array, in order; none for anything else.
  [[nodiscard]] std::vector<DataView> Elements() const;
  [[nodiscard]] std::size_t Size() const;

  [[nodiscard]] bool Present() const;
  [[nodiscard]] bool IsObject() const;
  [[nodiscard]] bool IsArray() const;

  [[nodiscard]] std::optional<std::string> Text() const;
  [[nodiscard]] std::optional<std::string> FilledText() const;
  [[nodiscard]] std::optional<std::string> String() const;
  [[nodiscard]] std::string TextOr(std::string_view fallback = {}) const;
  [[nodiscard]] std::string Written() const;
  [[nodiscard]] std::optional<std::string> Id() const;
  [[nodiscard]] std::optional<long long> Integer() const;
  // An integer within [min, max].
  [[nodiscard]] std::optional<int> IntegerIn(int min, int max) const;
  [[nodiscard]] std::optional<double> Number() const;
  [[nodiscard]] std::optional<std::string> Amount() const;
  [[nodiscard]] bool IsNumberOne() const;
  [[nodiscard]] bool IsTrue() const;

  // The value itself, for the few readers that hand a whole part of an answer on unread.
  [[nodiscard]] const nlohmann::json* Raw() const { return value; }

 private:
  const nlohmann::json* value = nullptr;
};

}  // namespace ludo
