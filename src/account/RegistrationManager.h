#pragma once

#include <functional>
#include <string>

#include "account/OtpFlow.h"
#include "account/RecoveryFlow.h"
#include "account/SignInFlow.h"
#include "account/SignUpFlow.h"
#include "contracts/PlayerPersonalDetails.h"
#include "contracts/RegistrationFlow.h"
#include "contracts/RegistrationScreens.h"
#include "contracts/RequestType.h"
#include "contracts/SocialRegistrationDTO.h"
#include "host/HttpClient.h"
#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"
#include "screenkit/ScreenStack.h"

namespace ludo {

class GameState;
class MenuShell;
class Node;

// The registration screen's controller: its sub-screens (sign-up, sign-in, OTP, number change,
// password recovery, missing number, web page host), every button of them, and the four flows that
// send the requests and read the answers (SignUpFlow, SignInFlow, OtpFlow, RecoveryFlow). What the
// flows share is here: the user record, the messages, the loading screen and the requests, which
// belong to this screen. Lives on the template "menu/Registration"; its sub-screens are the
// templates "menu/Registration/<name>", created under its child "Layer". It provides itself under
// RegistrationFlow and its own type.
class RegistrationManager : public Behaviour, public RegistrationFlow {
 public:
  static constexpr const char* SUB_SCREEN_TEMPLATE_FOLDER = "menu/Registration/";
  static constexpr const char* OTP_SENT = "OTP is sent on your mobile number, Please verify OTP";

  static RegistrationManager* instance;

  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void ShowScreen(RegistrationScreens screenName) override;
  // The one handler of every button of every sub-screen.
  void OnClickOnButton(const std::string& eventType, RegistrationScreens screenName);
  // The device back key while the registration screen is on top: "back" on the sub-screen shown.
  void OnClickOnBackButtonForRegistrationScreens() override;
  // Submits a code obtained without typing; only while the OTP sub-screen is shown.
  void onclick_otp_submit_automatic(const std::string& otp) { otpFlow.SubmitAutomatic(otp); }
  void OnClickOnForgotPassword(const std::string& mobile) { recoveryFlow.OnClickOnForgotPassword(mobile); }
  void ReSendOtp(const std::string& mobile) { otpFlow.ReSendOtp(mobile); }
  void OnSocialLoginCompleted(const SocialRegistrationDTO& dto) override { signInFlow.OnSocialLoginCompleted(dto); }
  void RegisterOrLoginWithSocialId(bool isLogin, bool _isFB);
  void SetMobileNumberCallBackMethod(std::function<void(const std::string&)> action);
  void OnClickOnFbMobile(const std::string& number) { signInFlow.OnClickOnFbMobile(number); }
  void OnServerResponseFound(RequestType requestType, const std::string& serverResponse, bool isShowErrorMessage,
                             const std::string& errorMessage);

  // The sub-screen shown: the first one in the layer; Registration when there is none.
  [[nodiscard]] RegistrationScreens CurrentScreen() const;
  [[nodiscard]] Node* GetSubScreen(RegistrationScreens screenName) const;
  [[nodiscard]] static std::string TemplateName(RegistrationScreens screenName);

  // ---- what the flows share ----
  [[nodiscard]] GameState* Game() const { return game; }
  [[nodiscard]] MenuShell* Menu() const;
  [[nodiscard]] SignInFlow& SignIn() { return signInFlow; }
  [[nodiscard]] SignUpFlow& SignUp() { return signUpFlow; }
  [[nodiscard]] OtpFlow& Otp() { return otpFlow; }
  // Sends a request asking for error messages and a retry; the answer comes back to
  // OnServerResponseFound while this screen exists.
  void SendRequest(RequestType requestType, const std::string& body);
  // A form post to a path of the main API server, outside the pipeline's catalogue; false when
  // there is no pipeline to send it.
  bool PostForm(std::string_view path, FormFields fields, HttpCallback callback);
  void SaveRecord();
  void ShowMessage(const std::string& text, std::function<void()> onOk = {});
  void ShowBlockedMessage(const std::string& reason);
  void ShowLoadingScreen();
  void CloseLoadingScreen();
  void RefreshPicture();
  void ShowToast(const std::string& text);
  [[nodiscard]] std::string DeviceId() const;
  // The text of a form's field (an input, or a plain text) at the path; empty when there is none.
  [[nodiscard]] static std::string FieldText(const Node& screen, std::string_view path);
  // The social id of a social user, the mobile number otherwise.
  [[nodiscard]] std::string LoginId() const;

  Node* layer = nullptr;
  Node* layer2 = nullptr;
  // The game state's own record, so that every change is the signed-in user's.
  PlayerPersonalDetails* playerPersonalDetails = nullptr;
  std::function<void(const std::string&)> OnMobileNumberSubmitCallBackMethod;
  float refferAmount = 0;
  std::string referalData;
  bool isFB = false;
  bool isTerms = true;
  bool isTermsl = true;

 private:
  [[nodiscard]] static const ButtonTable<RegistrationManager, RegistrationScreens>& Buttons();
  void CreateSubScreen(RegistrationScreens screenName);
  void OpenWebHost();
  void WireButtons(Node& screen, RegistrationScreens screenName);
  void OnBack(RegistrationScreens screenName);
  void OnSubmit(RegistrationScreens screenName);
  void OnRegister(RegistrationScreens) { ShowScreen(RegistrationScreens::Registration); }
  void OnLogin(RegistrationScreens) { ShowScreen(RegistrationScreens::Login); }
  void OnForgot(RegistrationScreens) { ShowScreen(RegistrationScreens::ForgotPassword); }
  void OnChangeMobile(RegistrationScreens) { ShowScreen(RegistrationScreens::ChangeMobile); }
  void OnAcceptTerms(RegistrationScreens);
  void OnAcceptTermsLogin(RegistrationScreens);
  void OnDeselectTerms(RegistrationScreens);
  void OnTermsPage(RegistrationScreens);
  void OnPortalPage(RegistrationScreens);
  void OnPaymentPage(RegistrationScreens);
  void OnFacebook(RegistrationScreens screenName) { signInFlow.StartFacebookSignIn(screenName); }
  void OnGoogle(RegistrationScreens) { signInFlow.StartGuestSignIn(); }
  void OnResend(RegistrationScreens);
  void ToggleTermsMark(const char* markPath, RegistrationScreens screenName, bool& accepted);
  void OpenWebPage(const std::string& url, bool withHostScreen);

  GameState* game = nullptr;
  // Stands in for the game state's record when the screen is built without one (a broken scene).
  PlayerPersonalDetails detachedRecord;
  ScreenStack stack{*this, ScreenStack::SameType::Keep};
  SignUpFlow signUpFlow{*this};
  SignInFlow signInFlow{*this};
  OtpFlow otpFlow{*this};
  RecoveryFlow recoveryFlow{*this};
};

}  // namespace ludo
