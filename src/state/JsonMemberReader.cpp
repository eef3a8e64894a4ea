/*
 * Reads typed members of one stored JSON object over values the caller has already set, so
 * whatever is absent keeps its default. The Read methods fetch through Member and report a value
 * of the wrong type to Fail. Callers can therefore run all their reads first and check Error once
 * at the end.
 */
#include "state/JsonMemberReader.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace ludo {

DataView JsonMemberReader::Member(std::string_view key) const {
  const DataView member = object[key];
  return member.Present() ? member : DataView{};
}

void JsonMemberReader::Fail(std::string message) {
  // Later failures are dropped, so the text names the member that failed first.
  if (error.empty()) error = std::move(message);
}

void JsonMemberReader::ReadString(std::string_view key, std::string& field) {
  const DataView value = Member(key);
  if (!value.Present()) return;
  if (std::optional<std::string> text = value.Text()) {
    field = std::move(*text);
  } else if (value.Raw()->is_boolean()) {
    // The stored text of a switch is its value, as the store's own writer never puts one here.
    field = value.Written();
  } else {
    Fail("member '" + std::string(key) + "' is not a text");
  }
}

void JsonMemberReader::ReadBool(std::string_view key, bool& field) {
  const DataView value = Member(key);
  if (value.Present()) field = value.IsTrue();
}

bool JsonMemberReader::ParseInt(DataView value, int& out) {
  if (!value.Present() || value.Text() == "") return true;
  const std::optional<int> number = value.IntegerIn(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!number) return false;
  out = *number;
  return true;
}

void JsonMemberReader::ReadInt(std::string_view key, int& field) {
  const DataView value = Member(key);
  if (!value.Present()) return;
  if (!ParseInt(value, field)) Fail("member '" + std::string(key) + "' is not an integer");
}

void JsonMemberReader::ReadInt(std::string_view key, int& field, int min, int max) {
  // The copy starts as the default, so with an absent member the default itself is checked and
  // must lie in [min, max] too. With bounds 2 and 4, a stored 5 leaves field untouched.
  int value = field;
  ReadInt(key, value);
  if (value < min || value > max) {
    Fail("member '" + std::string(key) + "' is out of range");
    return;
  }
  field = value;
}

}  // namespace ludo
