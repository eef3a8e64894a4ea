/*
 * Keeps a copy of the configuration, which signing out and disconnecting leave untouched, since
 * both only write a log line.
 */
#include "account/DesktopGoogleSignInService.h"

#include <spdlog/spdlog.h>

namespace ludo {

void DesktopGoogleSignInService::SetConfiguration(const GoogleSignInConfiguration& value) { configuration = value; }

void DesktopGoogleSignInService::SignOut() { spdlog::info("Google sign-in is not available on this desktop"); }

void DesktopGoogleSignInService::Disconnect() { spdlog::info("Google sign-in is not available on this desktop"); }

}  // namespace ludo
