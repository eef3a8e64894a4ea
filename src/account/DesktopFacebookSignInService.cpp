#include "account/DesktopFacebookSignInService.h"

namespace ludo {

// Calls back before returning, with no user; an empty callback is skipped.
void DesktopFacebookSignInService::Login(FacebookSignInCallback callback) {
  if (callback) callback(std::nullopt, NOT_AVAILABLE);
}

}  // namespace ludo
