/*
 * Checks a sign-up and sends it as a Registration request, from the form through Submit or from a
 * social account through RegisterWithSocialId, then acts on the reply in OnRegistrationAnswer. The
 * parts share the owner's player record: the login type written there before sending decides which
 * step follows a successful answer. Both senders raise the loading screen and the answer handler
 * takes it down.
 */
#include "account/SignUpFlow.h"

#include "account/DeviceFields.h"
#include "account/RegistrationManager.h"
#include "account/SignInFlow.h"
#include "contracts/GameState.h"
#include "host/DeviceInfo.h"
#include "net/RequestRecords.h"
#include "net/ServerAnswer.h"
#include "runtime/World.h"
#include "state/PlayerRecordFiller.h"
#include "state/Utility.h"

namespace ludo {

namespace {

using Screens = RegistrationScreens;

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

// Checks run in order and the first failure ends the call with its own message, so a form with
// several mistakes reports them one at a time. Nothing is written to the player record until all
// three checks pass.
void SignUpFlow::Submit(Node& screen) {
  const std::string name = RegistrationManager::FieldText(screen, "Bg/Name");
  const std::string mobile = RegistrationManager::FieldText(screen, "Bg/Mobile");
  const std::string referral = RegistrationManager::FieldText(screen, "Bg/Refferal");
  if (!m.isTerms) return m.ShowMessage("Please accept Terms and Conditions");
  if (!Utility::IsValidUserName(name)) return m.ShowMessage("Please enter user name");
  if (!Utility::IsValidMobileNo(mobile)) return m.ShowMessage("Mobile no should be atleast of 10 numbers");
  RegistrationData data;
  data.name = name;
  data.mobile = mobile;
  data.referalCode = referral;
  DeviceFields::Of(m.Services().Get<DeviceInfo>().Details()).FillInto(data);
  PlayerPersonalDetails& record = *m.playerPersonalDetails;
  record.userName = name;
  record.mobileNo = mobile;
  record.referralCode = mobile;
  // Has to be set before the answer arrives: OnRegistrationAnswer sends a facebook record to the
  // follow-up login and other records to the OTP screen.
  record.loginType = LoginType::phone;
  m.ShowLoadingScreen();
  m.SendRequest(RequestType::Registration, ToJson(data));
}

void SignUpFlow::RegisterWithSocialId(bool isFacebook) {
  PlayerPersonalDetails& record = *m.playerPersonalDetails;
  if (record.mobileNo.empty()) {
    // The callback stores the number and calls this method again, and the second pass then finds
    // it and goes on to the request. An empty number would bring the same screen back. The lambda
    // holds this object's address, so the flow must still exist when the number is submitted.
    m.OnMobileNumberSubmitCallBackMethod = [this, isFacebook](const std::string& number) {
      m.playerPersonalDetails->mobileNo = number;
      RegisterWithSocialId(isFacebook);
    };
    m.ShowScreen(Screens::EnterMobileScreen);
    return;
  }
  RegistrationData data;
  data.name = record.userName;
  data.mobile = record.mobileNo;
  DeviceFields::Of(m.Services().Get<DeviceInfo>().Details()).FillInto(data);
  data.socialId = record.socialId;
  data.registrationType = std::string(LoginTypeName(LoginType::facebook));
  record.loginType = LoginType::facebook;
  m.SaveRecord();
  m.ShowLoadingScreen();
  m.SendRequest(RequestType::Registration, ToJson(data));
}

void SignUpFlow::OnRegistrationAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  if (answer.SuccessIsOne()) {
    GameState* game = m.Game();
    if (game && !PlayerRecordFiller::Fill(*m.playerPersonalDetails, answer.Result(), AccountAnswerKind::SignUp, *game,
                                          m.refferAmount)) {
      m.ShowMessage(SignInFlow::NO_USABLE_ANSWER);
      m.RefreshPicture();
      return;
    }
    // Set for each usable success and taken back below only when the player still has to enter an
    // OTP. A social account told that an OTP was sent skips that screen and keeps the flag.
    m.playerPersonalDetails->isMobileVerified = true;
    const std::string message = answer.Message();
    if (message == RegistrationManager::OTP_SENT) {
      if (m.playerPersonalDetails->loginType == LoginType::facebook) {
        m.SignIn().SendFollowUpLogin();
      } else {
        m.playerPersonalDetails->isMobileVerified = false;
        m.ShowScreen(Screens::OTP_Verification);
      }
    } else {
      m.ShowMessage(message);
    }
    m.RefreshPicture();
    return;
  }
  // Refusals are told apart by case-sensitive fragments of the server's text, and the first match
  // wins. The fragments must keep the server's spelling, or a known refusal drops to the general
  // branch, which leads back to the sign-up form instead of Login.
  const std::string reason = answer.Reason();
  if (Contains(reason, "User is blocked by admin")) {
    m.ShowBlockedMessage(reason);
  } else if (Contains(reason, "Email already exist")) {
    m.ShowToast("Email Id is already exist, Login to Continue");
    m.ShowScreen(Screens::Login);
  } else if (Contains(reason, "Mobile already exist")) {
    m.ShowToast("Mobile number is already exist, Login to Continue");
    m.ShowScreen(Screens::Login);
  } else if (Contains(reason, "Socialid already exits")) {
    m.ShowToast("Account already exist, Login to Continue");
    m.ShowScreen(Screens::Login);
  } else if (!reason.empty()) {
    m.ShowMessage(reason, m.Owned([this] { m.ShowScreen(Screens::Registration); }));
  }
  m.RefreshPicture();
}

}  // namespace ludo
