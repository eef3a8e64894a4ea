/*
 * Checks the typed mobile number, sends it as a password recovery request and turns the answer
 * into a screen change or a message.
 */
#include "account/RecoveryFlow.h"

#include "account/RegistrationManager.h"
#include "net/RequestTexts.h"
#include "net/ServerAnswer.h"
#include "state/Utility.h"

namespace ludo {

void RecoveryFlow::Submit(Node& screen) {
  // The field is named "Emailid", but its text is checked and sent as a mobile number.
  const std::string mobile = RegistrationManager::FieldText(screen, "Emailid");
  if (!Utility::IsValidMobileNo(mobile)) return m.ShowMessage("Please enter correct mobile number.");
  OnClickOnForgotPassword(mobile);
}

void RecoveryFlow::OnClickOnForgotPassword(const std::string& mobile) {
  m.ShowLoadingScreen();
  m.SendRequest(RequestType::ForgotPassword, MobileText(mobile));
}

void RecoveryFlow::OnForgotPasswordAnswer(const std::string& serverResponse) {
  m.CloseLoadingScreen();
  const ServerAnswer answer(serverResponse);
  // A success text counts as soon as it contains the character 1.
  if (answer["success"].TextOr().find('1') != std::string::npos) {
    m.ShowScreen(RegistrationScreens::Login);
    m.ShowMessage("Password is sent on your mobile number.");
  } else if (const std::string message = answer.Message(); !message.empty()) {
    m.ShowMessage(message);
  }
}

}  // namespace ludo
