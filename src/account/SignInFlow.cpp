/*
 * Logs users in by phone number, by social account or as a guest, and moves an account to this
 * device. Each start fills the shared record, and the request is built from it or from the form;
 * the answer returns through RegistrationManager to OnLoginAnswer or OnUpdateDeviceIdAnswer. The
 * game state's loginviaclick flag, set by Submit, decides what a successful login leads to: the
 * OTP screen after a tap, the main menu otherwise. It has to be cleared on every outcome, or a
 * later automatic login would be taken for a tap.
 */
#include "account/SignInFlow.h"

#include "account/DeviceFields.h"
#include "account/FacebookHandller.h"
#include "account/ReferralCredit.h"
#include "account/RegistrationManager.h"
#include "account/SigninSampleScript.h"
#include "contracts/GameState.h"
#include "contracts/MenuShell.h"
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

// An empty text becomes a field without a value, which is not the same as a field holding "".
RecordField Unset(const std::string& value) { return value.empty() ? RecordField{} : RecordField{value}; }

}  // namespace

// The record is touched only after both checks pass, so a form turned down here leaves the
// previous user's data as it was. No password is sent; a successful answer leads to the OTP screen
// instead.
void SignInFlow::Submit(Node& screen) {
  const std::string mobile = RegistrationManager::FieldText(screen, "Bg/Mobile");
  if (!m.isTermsl) return m.ShowMessage("Please accept Terms and Conditions");
  if (!Utility::IsValidMobileNo(mobile)) return m.ShowMessage("Please enter correct mobile no");
  const LoginData data{mobile, std::nullopt, "phone", m.DeviceId()};
  PlayerPersonalDetails& record = *m.playerPersonalDetails;
  record.loginType = LoginType::phone;
  record.mobileNo = mobile;
  record.password.clear();
  if (GameState* game = m.Game()) game->loginviaclick = true;
  m.ShowLoadingScreen();
  m.SendRequest(RequestType::Login, ToJson(data));
}

void SignInFlow::StartFacebookSignIn(RegistrationScreens screenName) {
  if (screenName == Screens::Registration) {
    // The referral code is read now because the form may be gone by the time the social login
    // completes.
    if (Node* screen = m.GetSubScreen(Screens::Registration))
      m.referalData = RegistrationManager::FieldText(*screen, "Bg/Refferal");
  }
  m.playerPersonalDetails->mobileNo.clear();
  // Find is used here because only a handler that already exists can hold a session to end;
  // Instance below then starts the new login.
  if (FacebookHandller* facebook = m.Services().Find<FacebookHandller>()) facebook->LogOut();
  m.playerPersonalDetails->loginType = LoginType::facebook;
  FacebookHandller::Instance(m.GetWorld()).Login();
}

void SignInFlow::StartGuestSignIn() {
  // Guests are marked as facebook, so LoginId uses their social id and an unknown guest is
  // registered like a social user.
  m.playerPersonalDetails->loginType = LoginType::facebook;
  SigninSampleScript::Instance(m.GetWorld()).OnSignIn_guest();
}

void SignInFlow::OnClickOnFbMobile(const std::string& number) {
  m.playerPersonalDetails->mobileNo = number;
  FacebookHandller::Instance(m.GetWorld()).Login();
}

void SignInFlow::OnSocialLoginCompleted(const SocialRegistrationDTO& dto) {
  m.isFB = dto._isFB;
  PlayerPersonalDetails& record = *m.playerPersonalDetails;
  record.socialId = dto.userId;
  record.userName = dto.name;
  record.emailId = dto.email;
  record.imageUrl = dto.profileurl;
  // The server wants a number on every account; a social one gets a stand-in that no code goes to.
  record.mobileNo =
      std::to_string(std::uniform_int_distribution<long long>(1111111111LL, 9999999999LL)(standInNumbers));
  // A social login is not a login by tap, whatever an earlier refused tap left behind.
  if (GameState* game = m.Game()) game->loginviaclick = false;
  // Comes last because it reads socialId and saves the whole record.
  LoginWithSocialId();
}

void SignInFlow::LoginWithSocialId() {
  PlayerPersonalDetails& record = *m.playerPersonalDetails;
  record.loginType = LoginType::facebook;
  record.password.clear();
  m.SaveRecord();
  m.ShowLoadingScreen();
  m.SendRequest(RequestType::Login, ToJson(LoginData{record.socialId, std::nullopt, "facebook", m.DeviceId()}));
}

// Logs in again from the record alone. It does not set the tap flag, so unless that is still set,
// success leads to the main menu.
void SignInFlow::SendFollowUpLogin() {
  const PlayerPersonalDetails& record = *m.playerPersonalDetails;
  const LoginData data{m.LoginId(), std::nullopt, std::string(LoginTypeName(record.loginType)), m.DeviceId()};
  m.SendRequest(RequestType::Login, ToJson(data));
  m.SaveRecord();
}

void SignInFlow::SendReferralCredit() {
  // OnServerResponseFound reads refferAmount again when the credit is answered, so it must not
  // change in between.
  ReferralCredit::Send(m.Services(), m.playerPersonalDetails->userId, m.refferAmount);
}

void SignInFlow::SendUpdateDeviceId() {
  const PlayerPersonalDetails& record = *m.playerPersonalDetails;
  UpdateDeviceIdData data;
  data.email = m.LoginId();
  // A phone or social login clears the password, so it usually goes out unset.
  data.password = Unset(record.password);
  data.LoginType = std::string(LoginTypeName(record.loginType));
  DeviceFields::Of(m.Services().Get<DeviceInfo>().Details()).FillInto(data);
  m.ShowLoadingScreen();
  m.SendRequest(RequestType::UpdateDeviceId, ToJson(data));
}

void SignInFlow::OnLoginFailed() {
  if (GameState* game = m.Game()) game->loginviaclick = false;
}

void SignInFlow::OnLoginAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  GameState* game = m.Game();
  // Read up front, because OnLoginFailed and the end of the tap path clear the flag.
  const bool byTap = game && game->loginviaclick;
  if (!answer.StatusIsOne()) {
    OnLoginFailed();
    if (!answer.Readable()) {
      m.ShowMessage(NO_USABLE_ANSWER);
    } else {
      OnLoginRefused(answer.Reason());
    }
    m.RefreshPicture();
    return;
  }
  // An answer that cannot fill the record signs nobody in: no empty user id, no wallets of "000".
  if (game && !PlayerRecordFiller::Fill(*m.playerPersonalDetails, answer.Result(), AccountAnswerKind::Login, *game,
                                        m.refferAmount)) {
    OnLoginFailed();
    m.ShowMessage(NO_USABLE_ANSWER);
    m.RefreshPicture();
    return;
  }
  if (byTap) {
    // Needs the user id and number that Fill has just put in the record.
    m.Otp().PostSendOtp(m.playerPersonalDetails->userId, m.playerPersonalDetails->mobileNo);
  } else if (MenuShell* menu = m.Menu()) {
    // The method goes on using this screen's manager, so it relies on the screen outliving this
    // call.
    menu->DestroyScreen(MainMenuScreens::Registration);
  }
  m.playerPersonalDetails->isMobileVerified = true;
  if (byTap) {
    // Until the code is verified the answer lives in memory only, so quitting now keeps the old user.
    m.ShowScreen(Screens::OTP_Verification);
    // The game state cannot be null here, since byTap is true only when there is one.
    game->loginviaclick = false;
  } else {
    SendReferralCredit();
    if (MenuShell* menu = m.Menu()) menu->ShowScreen(MainMenuScreens::MainMenu);
    m.SaveRecord();
  }
  m.RefreshPicture();
}

// Refusals are told apart by pieces of the server's text, tested in order. A wording that matches
// none of them is shown to the user unchanged.
void SignInFlow::OnLoginRefused(const std::string& reason) {
  const LoginType loginType = m.playerPersonalDetails->loginType;
  MenuShell* menu = m.Menu();
  if (Contains(reason, "Device Id not matched")) {
    if (!menu) return;
    menu->ShowMessage(
        "This account is already used on another device do you want to close other device session and continue with "
        "this device?",
        m.Owned([this] { SendUpdateDeviceId(); }), {}, "Yes", "No");
  } else if (Contains(reason, "User Not Verified")) {
    m.playerPersonalDetails->isMobileVerified = false;
    m.ShowScreen(Screens::OTP_Verification);
  } else if (Contains(reason, "User is blocked by admin")) {
    m.ShowBlockedMessage(reason);
  } else if (Contains(reason, "Data not found") && (loginType == LoginType::facebook || loginType == LoginType::google)) {
    // A social account the server does not know is registered at once, without asking the user.
    m.SignUp().RegisterWithSocialId(loginType == LoginType::facebook);
  } else if (reason.empty()) {
    m.ShowMessage(NO_REASON);
  } else {
    // For facebook this refusal is treated as a missing account: the session is ended and the
    // sign-up form offered. Other login types just see the reason.
    if (loginType == LoginType::facebook && Contains(reason, "Incorrect email or password")) {
      m.playerPersonalDetails->mobileNo.clear();
      if (FacebookHandller* facebook = m.Services().Find<FacebookHandller>()) facebook->LogOut();
      if (!menu) return;
      menu->ShowMessage("Account not exist with this facebook account, Register with facebook?",
                        m.Owned([this] { m.ShowScreen(Screens::Registration); }), {}, "Yes", "No");
    } else {
      m.ShowMessage(reason);
    }
  }
}

void SignInFlow::OnUpdateDeviceIdAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  const std::string message = answer.Message();
  GameState* game = m.Game();
  // Success is judged by the message text, not by the status.
  if (!Contains(message, "Device Id updated successfully")) {
    m.ShowMessage(message.empty() ? NO_DEVICE_ANSWER : message);
  } else if (game && !PlayerRecordFiller::Fill(*m.playerPersonalDetails, answer.Result(),
                                               AccountAnswerKind::DeviceUpdate, *game, m.refferAmount)) {
    m.ShowMessage(NO_DEVICE_ANSWER);
  } else {
    // As after a login by tap, the new device must pass the OTP screen, and the record is not
    // saved here.
    m.Otp().PostSendOtp(m.playerPersonalDetails->userId, m.playerPersonalDetails->mobileNo);
    if (game) game->loginviaclick = false;
    m.ShowScreen(Screens::OTP_Verification);
  }
  m.RefreshPicture();
}

}  // namespace ludo
