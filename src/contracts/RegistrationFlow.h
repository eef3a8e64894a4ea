#pragma once

#include "contracts/RegistrationScreens.h"
#include "contracts/SocialRegistrationDTO.h"

namespace ludo {

// The registration screen as the sign-in adapters and the back key use it; the registration
// manager provides itself under this type while the screen exists.
class RegistrationFlow {
 public:
  virtual ~RegistrationFlow() = default;
  virtual void ShowScreen(RegistrationScreens screenName) = 0;
  // The device back key while the registration screen is on top.
  virtual void OnClickOnBackButtonForRegistrationScreens() = 0;
  // A social or guest sign-in finished with this profile.
  virtual void OnSocialLoginCompleted(const SocialRegistrationDTO& dto) = 0;
};

}  // namespace ludo
