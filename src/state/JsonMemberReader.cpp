#include "state/JsonMemberReader.h"

#include <charconv>
#include <limits>

namespace ludo {

using nlohmann::json;

const json* JsonMemberReader::Member(std::string_view key) const {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

void JsonMemberReader::Fail(std::string message) {
  if (error.empty()) error = std::move(message);
}

void JsonMemberReader::ReadString(std::string_view key, std::string& field) {
  const json* value = Member(key);
  if (!value) return;
  if (value->is_string()) {
    field = value->get<std::string>();
  } else if (value->is_number() || value->is_boolean()) {
    // The stored text of a scalar is its value, as a phone's JSON reader hands it over.
    field = value->dump();
  } else {
    Fail("member '" + std::string(key) + "' is not a text");
  }
}

void JsonMemberReader::ReadBool(std::string_view key, bool& field) {
  const json* value = Member(key);
  if (!value) return;
  field = value->is_boolean() && value->get<bool>();
}

bool JsonMemberReader::ParseInt(const json& value, int& out) {
  if (value.is_null()) return true;
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto number = value.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
      out = static_cast<int>(number);
      return true;
    }
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(number);
    return true;
  }
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty()) return true;
  int parsed = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  if (ec != std::errc() || ptr != end) return false;
  out = parsed;
  return true;
}

void JsonMemberReader::ReadInt(std::string_view key, int& field) {
  const json* value = Member(key);
  if (!value) return;
  if (!ParseInt(*value, field)) Fail("member '" + std::string(key) + "' is not an integer");
}

void JsonMemberReader::ReadInt(std::string_view key, int& field, int min, int max) {
  int value = field;
  ReadInt(key, value);
  if (value < min || value > max) {
    Fail("member '" + std::string(key) + "' is out of range");
    return;
  }
  field = value;
}

}  // namespace ludo
