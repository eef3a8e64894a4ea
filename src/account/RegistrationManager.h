#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "contracts/PlayerPersonalDetails.h"
#include "contracts/RegistrationFlow.h"
#include "contracts/RegistrationScreens.h"
#include "contracts/RequestType.h"
#include "contracts/SocialRegistrationDTO.h"
#include "host/HttpClient.h"
#include "runtime/Behaviour.h"

namespace ludo {

class GameState;
class MenuShell;
class Node;

// The registration screen's controller: its sub-screens (sign-up, sign-in, OTP, number change,
// password recovery, missing number, web page host), every button of them, the requests they send
// and the answers, which fill the signed-in user record and lead to the home screen. Lives on the
// template "menu/Registration"; its sub-screens are the templates "menu/Registration/<name>",
// created under its child "Layer". It provides itself under RegistrationFlow and its own type.
class RegistrationManager : public Behaviour, public RegistrationFlow {
 public:
  static constexpr const char* SUB_SCREEN_TEMPLATE_FOLDER = "menu/Registration/";
  static constexpr const char* OTP_SENT = "OTP is sent on your mobile number, Please verify OTP";

  static RegistrationManager* instance;

  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void ShowScreen(RegistrationScreens screenName) override;
  // The one handler of every button of every sub-screen; templates may bind more with fixed texts.
  void OnClickOnButton(const std::string& eventType, RegistrationScreens screenName);
  // The device back key while the registration screen is on top: "back" on the sub-screen shown.
  void OnClickOnBackButtonForRegistrationScreens() override;
  // Submits a code obtained without typing; only while the OTP sub-screen is shown.
  void onclick_otp_submit_automatic(const std::string& otp);
  void OnClickOnForgotPassword(const std::string& mobile);
  void ReSendOtp(const std::string& mobile);
  void OnSocialLoginCompleted(const SocialRegistrationDTO& dto) override;
  void RegisterOrLoginWithSocialId(bool isLogin, bool _isFB);
  void SetMobileNumberCallBackMethod(std::function<void(const std::string&)> action);
  void OnClickOnFbMobile(const std::string& number);
  void OnServerResponseFound(RequestType requestType, const std::string& serverResponse, bool isShowErrorMessage,
                             const std::string& errorMessage);

  // The sub-screen shown: the first one in the layer; Registration when there is none.
  [[nodiscard]] RegistrationScreens CurrentScreen() const;
  [[nodiscard]] Node* GetSubScreen(RegistrationScreens screenName) const;
  [[nodiscard]] static std::string TemplateName(RegistrationScreens screenName);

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
  friend class RegistrationAnswers;

  Task ShowScreenNextFrame(RegistrationScreens screenName);
  void CreateSubScreen(RegistrationScreens screenName);
  void WireButtons(Node& screen, RegistrationScreens screenName);
  void OnBack(RegistrationScreens screenName);
  void ToggleTermsMark(const char* markPath, RegistrationScreens screenName, bool& accepted);
  void OpenWebPage(const std::string& url, bool withHostScreen);
  void StartFacebookSignIn(RegistrationScreens screenName);
  void StartGuestSignIn();

  void SubmitRegistration(Node& screen);
  void SubmitLogin(Node& screen);
  void SubmitOtp(const std::string& otp);
  void SubmitChangeMobile(Node& screen);
  void SubmitForgotPassword(Node& screen);
  void SubmitEnterMobile(Node& screen);


  void SendFollowUpLogin();
  void SendReferralCredit();
  void SendUpdateDeviceId();
  void PostSendOtp(const std::string& userId, const std::string& mobile);
  void SendRequest(RequestType requestType, const std::string& body);
  void SaveRecord();
  void ShowBlockedMessage(const std::string& reason);
  void ShowMessage(const std::string& text, std::function<void()> onOk = {});
  void ShowLoadingScreen();
  void CloseLoadingScreen();
  void RefreshPicture();
  void ShowToast(const std::string& text);
  [[nodiscard]] std::string LoginId() const;
  [[nodiscard]] MenuShell* Menu() const;

  GameState* game = nullptr;
  // Stands in for the game state's record when the screen is built without one (a broken scene).
  PlayerPersonalDetails detachedRecord;
  std::mt19937_64 standInNumbers{std::random_device{}()};
};

}  // namespace ludo
