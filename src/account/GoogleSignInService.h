#pragma once

#include <string>

namespace ludo {

// How the Google sign-in service is to sign a user in when asked.
struct GoogleSignInConfiguration {
  std::string webClientId;
  bool requestIdToken = true;
  bool useGameSignIn = false;
};

// The platform's Google sign-in service. The game only configures it and signs its current user
// out or disconnects them; it never asks it to sign anybody in.
class GoogleSignInService {
 public:
  virtual ~GoogleSignInService() = default;
  virtual void SetConfiguration(const GoogleSignInConfiguration& configuration) = 0;
  virtual void SignOut() = 0;
  virtual void Disconnect() = 0;
};

}  // namespace ludo
