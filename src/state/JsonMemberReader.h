#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "net/DataView.h"

namespace ludo {

// Overlays members of a stored JSON object onto a record's defaults with the store's rules, on top
// of the readers' vocabulary (DataView): an absent or null member keeps the default; a boolean is
// true only for JSON true; an integer follows the integer rule, and an empty text keeps the
// default; a text member takes a text, and a stored true or false as its JSON text. The first
// member that cannot be read as its type fails the read.
class JsonMemberReader {
 public:
  explicit JsonMemberReader(const nlohmann::json& stored) : object(&stored) {}

  void ReadString(std::string_view key, std::string& field);
  void ReadBool(std::string_view key, bool& field);
  void ReadInt(std::string_view key, int& field);
  // An integer that must lie in [min, max], as an enumeration value does.
  void ReadInt(std::string_view key, int& field, int min, int max);
  template <typename Enum>
  void ReadEnum(std::string_view key, Enum& field, Enum min, Enum max) {
    int value = static_cast<int>(field);
    ReadInt(key, value, static_cast<int>(min), static_cast<int>(max));
    field = static_cast<Enum>(value);
  }

  // Reads one value as an integer by the rule above; false when it is not one. A null or empty
  // text leaves `out` alone and succeeds.
  [[nodiscard]] static bool ParseInt(DataView value, int& out);

  // The member when it is present (not null); an empty view otherwise.
  [[nodiscard]] DataView Member(std::string_view key) const;
  void Fail(std::string message);
  [[nodiscard]] const std::string& Error() const { return error; }

 private:
  DataView object;
  std::string error;
};

}  // namespace ludo
