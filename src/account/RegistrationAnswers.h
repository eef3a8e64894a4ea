#pragma once

#include <string>

namespace ludo {

class RegistrationManager;

// The answer rules of the registration screen's requests: what each sign-up, login, OTP, number
// change, password recovery and device move answer does to the user record and the screens.
class RegistrationAnswers {
 public:
  explicit RegistrationAnswers(RegistrationManager& manager) : m(manager) {}

  void OnRegistrationAnswer(const std::string& serverResponse);
  void OnLoginAnswer(const std::string& serverResponse);
  void OnOtpVerificationAnswer(const std::string& serverResponse);
  void OnResendOtpAnswer(const std::string& serverResponse);
  void OnForgotPasswordAnswer(const std::string& serverResponse);
  void OnUpdateDeviceIdAnswer(const std::string& serverResponse);
  void OnUpdateProfileAnswer(const std::string& serverResponse);

 private:
  void OnLoginRefused(const std::string& reason);
  RegistrationManager& m;
};

}  // namespace ludo
