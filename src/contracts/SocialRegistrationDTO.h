#pragma once

#include <string>

namespace ludo {

// What a social or guest sign-in hands to the registration screen: the account's social id and
// the profile that comes with it.
struct SocialRegistrationDTO {
  std::string userId;
  std::string name;
  std::string email;
  std::string profileurl;  // may be empty
  bool _isFB = false;
};

}  // namespace ludo
