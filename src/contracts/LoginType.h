#pragma once

#include <string_view>

namespace ludo {

// Stored as the integer; requests carry the value's name.
enum class LoginType : int {
  phone = 0,
  facebook = 1,
  google = 2,
};

[[nodiscard]] constexpr std::string_view LoginTypeName(LoginType type) {
  switch (type) {
    case LoginType::facebook: return "facebook";
    case LoginType::google: return "google";
    case LoginType::phone: break;
  }
  return "phone";
}

}  // namespace ludo
