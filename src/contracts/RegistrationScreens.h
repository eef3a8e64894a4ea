#pragma once

namespace ludo {

// The sub-screens of the registration screen; the value indexes the sub-screen templates.
enum class RegistrationScreens : int {
  Registration = 0,
  Login = 1,
  OTP_Verification = 2,
  ChangeMobile = 3,
  ForgotPassword = 4,
  EnterMobileScreen = 5,
  webterms = 6,
};

inline constexpr int REGISTRATION_SCREENS_COUNT = 7;

}  // namespace ludo
