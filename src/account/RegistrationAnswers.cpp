/*
 * Decides what the registration screens do with each server answer. The answer handlers close the
 * loading screen first, then branch on the success flag or on the wording of the message. The user
 * record, game state and referral amount they change belong to the manager. A login started by a
 * tap leads to the OTP screen; once the code is verified a follow-up login is sent, and a login
 * without the tap flag opens the main menu.
 */
#include "account/RegistrationAnswers.h"


#include "account/FacebookHandller.h"
#include "state/PlayerRecordFiller.h"
#include "account/RegistrationManager.h"
#include "contracts/GameState.h"
#include "contracts/MenuShell.h"
#include "net/RequestTexts.h"
#include "net/ServerAnswer.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

namespace {

using Screens = RegistrationScreens;

// Case matters, so the texts searched for must keep the server's exact spelling, "already exits"
// included.
bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

void RegistrationAnswers::OnRegistrationAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  if (answer.SuccessIsOne()) {
    const DataView result = answer.Result();
    // Set for every accepted sign-up and taken back below only when a code still has to be
    // entered.
    m.playerPersonalDetails->isMobileVerified = true;
    if (m.game) PlayerRecordFiller::Fill(*m.playerPersonalDetails, result, AccountAnswerKind::SignUp, *m.game, m.refferAmount);
    const std::string message = answer.Message();
    if (message == RegistrationManager::OTP_SENT) {
      if (m.playerPersonalDetails->loginType == LoginType::facebook) {
        // A Facebook sign-up skips the code screen and logs in at once, with the number left
        // marked as verified.
        m.SendFollowUpLogin();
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
  // The first matching text wins. The three "already" cases send the user to the login screen, and
  // an empty reason shows nothing.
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
    // The lambda holds the manager's address and not this object, since using m inside it would
    // capture this.
    m.ShowMessage(reason, m.Owned([manager = &m] { manager->ShowScreen(Screens::Registration); }));
  }
  m.RefreshPicture();
}

void RegistrationAnswers::OnLoginAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  // Kept in a local because the flag is cleared before the handler ends. A true value also proves
  // that m.game is not null.
  const bool byTap = m.game && m.game->loginviaclick;
  if (!answer.StatusIsOne()) {
    // Cleared on refusal too, so that a later automatic login is not taken for a tapped one.
    if (m.game) m.game->loginviaclick = false;
    if (!answer.Readable()) {
      m.ShowMessage("Something went wrong");
    } else {
      OnLoginRefused(answer.Reason());
    }
    m.RefreshPicture();
    return;
  }
  const DataView result = answer.Result();
  if (byTap) {
    // A tapped login still needs a code, so the server is asked to send one to the user in the
    // answer.
    m.PostSendOtp(result["userId"].TextOr(), result["mobile"].TextOr());
  } else if (MenuShell* menu = m.Menu()) {
    // The manager is still used below, so it has to stay alive until this handler returns.
    menu->DestroyScreen(MainMenuScreens::Registration);
  }
  m.playerPersonalDetails->isMobileVerified = true;
  if (m.game) PlayerRecordFiller::Fill(*m.playerPersonalDetails, result, AccountAnswerKind::Login, *m.game, m.refferAmount);
  if (byTap) {
    // Until the code is verified the answer lives in memory only, so quitting now keeps the old user.
    m.ShowScreen(Screens::OTP_Verification);
    // Needs no null check, because byTap is true only with a game state. The login after the code
    // must find the flag cleared to reach the main menu.
    m.game->loginviaclick = false;
  } else {
    // Has to come after Fill, which reads the referral amount from the answer.
    m.SendReferralCredit();
    if (MenuShell* menu = m.Menu()) menu->ShowScreen(MainMenuScreens::MainMenu);
    m.SaveRecord();
  }
  m.RefreshPicture();
}

// Handles a login answer that could be read but was refused. The reasons are tested in order, and
// a reason that matches no special case is shown as it is.
void RegistrationAnswers::OnLoginRefused(const std::string& reason) {
  const LoginType loginType = m.playerPersonalDetails->loginType;
  MenuShell* menu = m.Menu();
  if (Contains(reason, "Device Id not matched")) {
    // Without a menu the question cannot be asked, so the device is not moved.
    if (!menu) return;
    menu->ShowMessage(
        "This account is already used on another device do you want to close other device session and continue with "
        "this device?",
        m.Owned([manager = &m] { manager->SendUpdateDeviceId(); }),
        {}, "Yes", "No");
  } else if (Contains(reason, "User Not Verified")) {
    // The code screen opens here without a request for a new code.
    m.playerPersonalDetails->isMobileVerified = false;
    m.ShowScreen(Screens::OTP_Verification);
  } else if (Contains(reason, "User is blocked by admin")) {
    m.ShowBlockedMessage(reason);
  } else if (Contains(reason, "Data not found") && (loginType == LoginType::facebook || loginType == LoginType::google)) {
    // A social login unknown to the server goes on to the social sign-up step, the second argument
    // telling Facebook from Google. With another login type "Data not found" falls through and is
    // shown as a message.
    m.RegisterOrLoginWithSocialId(false, loginType == LoginType::facebook);
  } else if (!reason.empty()) {
    if (loginType == LoginType::facebook && Contains(reason, "Incorrect email or password")) {
      m.playerPersonalDetails->mobileNo.clear();
      // Find is used instead of Instance, so no handler is created just to log out. This happens
      // before the menu check and so does not depend on a menu.
      if (FacebookHandller* facebook = m.Services().Find<FacebookHandller>()) facebook->LogOut();
      if (!menu) return;
      menu->ShowMessage(
          "Account not exist with this facebook account, Register with facebook?",
          m.Owned([manager = &m] { manager->ShowScreen(Screens::Registration); }),
          {}, "Yes", "No");
    } else {
      m.ShowMessage(reason);
    }
  }
}

void RegistrationAnswers::OnOtpVerificationAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  const std::string message = answer.Message();
  // OtpFlow::OnOtpVerificationAnswer looks for the same text, so a change of wording belongs in
  // both places.
  if (Contains(message, "Otp Verified successfully")) {
    m.SendFollowUpLogin();
    m.RefreshPicture();
  } else if (!message.empty()) {
    m.ShowMessage(message);
  } else {
    m.ShowMessage("Something went wrong");
  }
}

void RegistrationAnswers::OnResendOtpAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  // An unreadable answer only closes the loading screen.
  if (!answer.Readable()) return;
  const std::string message = answer.Message();
  // The exact message is required besides the flag; a success with another text shows that text
  // and stays on the current screen.
  if (answer.SuccessIsOne() && message == RegistrationManager::OTP_SENT) {
    m.ShowScreen(Screens::OTP_Verification);
    m.ShowMessage(message);
  } else if (message == "Invalid User") {
    m.ShowMessage("Invalid user.");
  } else if (!message.empty()) {
    m.ShowMessage(message);
  }
}

void RegistrationAnswers::OnForgotPasswordAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  if (Contains(answer["success"].TextOr(), "1")) {
    m.ShowScreen(Screens::Login);
    m.ShowMessage("Password is sent on your mobile number.");
  } else if (const std::string message = answer.Message(); !message.empty()) {
    m.ShowMessage(message);
  }
}

void RegistrationAnswers::OnUpdateDeviceIdAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  const std::string message = answer.Message();
  // Success is judged by the message alone; the success flag is not read.
  if (Contains(message, "Device Id updated successfully")) {
    const DataView result = answer.Result();
    m.PostSendOtp(result["userId"].TextOr(), result["mobile"].TextOr());
    if (m.game) {
      // This kind leaves the approval and the spin clock alone but still updates the names,
      // wallets and referral amount.
      PlayerRecordFiller::Fill(*m.playerPersonalDetails, result, AccountAnswerKind::DeviceUpdate, *m.game, m.refferAmount);
      // The login that follows the code then counts as automatic and goes to the main menu instead
      // of asking for another code.
      m.game->loginviaclick = false;
    }
    m.ShowScreen(Screens::OTP_Verification);
  } else {
    m.ShowMessage(message.empty() ? "Something went wrong on server" : message);
  }
  m.RefreshPicture();
}

void RegistrationAnswers::OnUpdateProfileAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  if (answer.SuccessIsOne()) {
    m.ShowMessage(RegistrationManager::OTP_SENT);
    m.ShowLoadingScreen();
    // The number comes from the record, which must already hold the new one when this answer
    // arrives.
    m.SendRequest(RequestType::ResendOtp, MobileText(m.playerPersonalDetails->mobileNo));
  } else if (const std::string message = answer.Message(); !message.empty()) {
    m.ShowMessage(message);
  }
}


}  // namespace ludo
