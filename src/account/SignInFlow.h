#pragma once

#include <random>
#include <string>

#include "contracts/RegistrationScreens.h"
#include "contracts/SocialRegistrationDTO.h"

namespace ludo {

class Node;
class RegistrationManager;

// Signing in: the sign-in form, the social and guest sign-ins, the login answer with its refusals,
// the move of the account to this device, and the follow-up login and referral credit that end a
// sign-up or an OTP step.
class SignInFlow {
 public:
  // What the player is told when the server answered but its answer cannot be used.
  static constexpr const char* NO_USABLE_ANSWER = "Something went wrong";
  static constexpr const char* NO_DEVICE_ANSWER = "Something went wrong on server";
  // A refusal that gives no reason still tells the player that signing in did not work.
  static constexpr const char* NO_REASON = "Sign-in failed. Please try again.";

  explicit SignInFlow(RegistrationManager& owner) : m(owner) {}

  void Submit(Node& screen);
  void StartFacebookSignIn(RegistrationScreens screenName);
  void StartGuestSignIn();
  void OnSocialLoginCompleted(const SocialRegistrationDTO& dto);
  void OnClickOnFbMobile(const std::string& number);
  void LoginWithSocialId();
  void SendFollowUpLogin();
  void SendReferralCredit();
  void SendUpdateDeviceId();

  void OnLoginAnswer(const std::string& serverResponse);
  void OnUpdateDeviceIdAnswer(const std::string& serverResponse);
  // A login that ended without an answer leaves nothing pending.
  void OnLoginFailed();

 private:
  void OnLoginRefused(const std::string& reason);

  RegistrationManager& m;
  std::mt19937_64 standInNumbers{std::random_device{}()};
};

}  // namespace ludo
