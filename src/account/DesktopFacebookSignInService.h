#pragma once

#include "account/FacebookSignInService.h"

namespace ludo {

// The desktop has no Facebook sign-in: every attempt ends at once with a reason to show.
class DesktopFacebookSignInService final : public FacebookSignInService {
 public:
  static constexpr const char* NOT_AVAILABLE = "Facebook login is not available on this device";

  void Login(FacebookSignInCallback callback) override;
  void LogOut() override {}
};

}  // namespace ludo
