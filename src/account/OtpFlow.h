#pragma once

#include <string>

namespace ludo {

class Node;
class RegistrationManager;

// The one-time password: submitting the code, sending it again, the server's own OTP posts, the
// change of the number it goes to, and the missing-number step in front of it.
class OtpFlow {
 public:
  explicit OtpFlow(RegistrationManager& owner) : m(owner) {}

  void Submit(const std::string& otp);
  // Submits a code obtained without typing; only while the OTP sub-screen is shown.
  void SubmitAutomatic(const std::string& otp);
  void ReSendOtp(const std::string& mobile);
  // Makes the server send a code for the user; its answer is only logged.
  void PostSendOtp(const std::string& userId, const std::string& mobile);
  void SubmitChangeMobile(Node& screen);
  void SubmitEnterMobile(Node& screen);

  void OnOtpVerificationAnswer(const std::string& serverResponse);
  void OnResendOtpAnswer(const std::string& serverResponse);
  void OnUpdateProfileAnswer(const std::string& serverResponse);

 private:
  RegistrationManager& m;
};

}  // namespace ludo
