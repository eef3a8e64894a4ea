#pragma once

#include <functional>
#include <optional>
#include <string>

#include "contracts/SocialRegistrationDTO.h"

namespace ludo {

// Receives the signed-in Facebook profile, or no profile and the reason the sign-in did not happen.
using FacebookSignInCallback = std::function<void(std::optional<SocialRegistrationDTO> profile, std::string error)>;

// The platform's Facebook sign-in.
class FacebookSignInService {
 public:
  virtual ~FacebookSignInService() = default;
  // The callback runs once, possibly before Login returns.
  virtual void Login(FacebookSignInCallback callback) = 0;
  virtual void LogOut() = 0;
};

}  // namespace ludo
