/*
 * Sends the one-time-password requests for the registration manager and reacts to their answers.
 * The class keeps no state of its own: the mobile number, the current screen and the loading
 * screen all belong to the manager. A verified code leads to the follow-up login, and an accepted
 * number change leads to a request for a new code. Where a method opens the loading screen before
 * sending, the answer has to close it again.
 */
#include "account/OtpFlow.h"

#include <spdlog/spdlog.h>

#include "account/RegistrationManager.h"
#include "net/RequestRecords.h"
#include "net/RequestTexts.h"
#include "net/ServerAnswer.h"
#include "state/Utility.h"

namespace ludo {

namespace {

using Screens = RegistrationScreens;

}  // namespace

void OtpFlow::Submit(const std::string& otp) {
  if (otp.empty()) return m.ShowMessage("Please enter valid OTP");
  m.ShowLoadingScreen();
  // The number is taken from the user record, not from the screen, so the record must hold the
  // number the code was sent to.
  m.SendRequest(RequestType::OtpVerification, ToJson(OTPData{m.playerPersonalDetails->mobileNo, otp}));
}

void OtpFlow::SubmitAutomatic(const std::string& otp) {
  // A code that arrives when the OTP screen is not current, or its sub-screen does not exist, is
  // dropped without a message.
  if (m.CurrentScreen() != Screens::OTP_Verification || !m.GetSubScreen(Screens::OTP_Verification)) return;
  Submit(otp);
}

void OtpFlow::SubmitChangeMobile(Node& screen) {
  const std::string mobile = RegistrationManager::FieldText(screen, "Mobile");
  if (!Utility::IsValidMobileNo(mobile)) return m.ShowMessage("Please enter correct mobile number.");
  const PlayerPersonalDetails& record = *m.playerPersonalDetails;
  const UpdateProfileData data{record.userId, record.userName, record.emailId, mobile, "India"};
  // Stored before the answer arrives, because OnUpdateProfileAnswer reads the number from the
  // record when it asks for the new code.
  m.playerPersonalDetails->mobileNo = mobile;
  m.ShowLoadingScreen();
  m.SendRequest(RequestType::UpdateProfile, ToJson(data));
}

void OtpFlow::SubmitEnterMobile(Node& screen) {
  const std::string mobile = RegistrationManager::FieldText(screen, "Mobile");
  if (!Utility::IsValidMobileNo(mobile)) return m.ShowMessage("Please enter correct mobile number.");
  // Nothing is sent here: the checked number goes to the callback, and without a callback the step
  // does nothing.
  if (m.OnMobileNumberSubmitCallBackMethod) m.OnMobileNumberSubmitCallBackMethod(mobile);
}

void OtpFlow::PostSendOtp(const std::string& userId, const std::string& mobile) {
  m.PostForm("/sendotp", {{"userId", userId}, {"mobile", mobile}}, [](const HttpResponse& response) {
    spdlog::info("sendotp answered ({})", response.Ok() ? "ok" : response.error);
  });
}

void OtpFlow::ReSendOtp(const std::string& mobile) {
  const bool sent = m.PostForm("/resendOtp", {{"mobile", mobile}}, [this](const HttpResponse& response) {
    if (!response.Ok()) {
      spdlog::warn("resendOtp failed: {}", response.error);
      m.CloseLoadingScreen();
      return;
    }
    OnResendOtpAnswer(response.body);
  });
  // When PostForm reports that nothing was sent, the loading screen is closed here instead of in
  // the answer.
  if (!sent) m.CloseLoadingScreen();
}

void OtpFlow::OnOtpVerificationAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  const std::string message = answer.Message();
  // The text is searched for, not compared whole, so the server may put other words around it.
  if (message.find("Otp Verified successfully") != std::string::npos) {
    m.SignIn().SendFollowUpLogin();
    m.RefreshPicture();
  } else if (!message.empty()) {
    m.ShowMessage(message);
  } else {
    m.ShowMessage("Something went wrong");
  }
}

void OtpFlow::OnResendOtpAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  if (!answer.Readable()) return;
  const std::string message = answer.Message();
  // Both the success flag and the exact message are needed to open the OTP screen; any other
  // message that is not empty is only shown.
  if (answer.SuccessIsOne() && message == RegistrationManager::OTP_SENT) {
    m.ShowScreen(Screens::OTP_Verification);
    m.ShowMessage(message);
  } else if (message == "Invalid User") {
    m.ShowMessage("Invalid user.");
  } else if (!message.empty()) {
    m.ShowMessage(message);
  }
}

void OtpFlow::OnUpdateProfileAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  if (answer.SuccessIsOne()) {
    m.ShowMessage(RegistrationManager::OTP_SENT);
    // The loading screen was closed for the first answer and opens again for this second request.
    m.ShowLoadingScreen();
    m.SendRequest(RequestType::ResendOtp, MobileText(m.playerPersonalDetails->mobileNo));
  } else if (const std::string message = answer.Message(); !message.empty()) {
    m.ShowMessage(message);
  }
}

}  // namespace ludo
