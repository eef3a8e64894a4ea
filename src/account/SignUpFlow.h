#pragma once

#include <string>

namespace ludo {

class Node;
class RegistrationManager;

// Signing up: the sign-up form, the sign-up of a social account and the sign-up answer, which fills
// the user record and leads to the OTP step (or, for a social account, straight to a login).
class SignUpFlow {
 public:
  explicit SignUpFlow(RegistrationManager& owner) : m(owner) {}

  void Submit(Node& screen);
  // Signs the social account of the record up; asks for a number first when it has none.
  void RegisterWithSocialId(bool isFacebook);
  void OnRegistrationAnswer(const std::string& serverResponse);

 private:
  RegistrationManager& m;
};

}  // namespace ludo
