#include "account/RegistrationManager.h"

#include <spdlog/spdlog.h>

#include "account/DeviceFields.h"
#include "account/FacebookHandller.h"
#include "account/ReferralCredit.h"
#include "account/RegistrationAnswers.h"
#include "account/SigninSampleScript.h"
#include "contracts/ButtonLock.h"
#include "contracts/GameState.h"
#include "contracts/MenuShell.h"
#include "contracts/RestPipeline.h"
#include "host/DeviceInfo.h"
#include "host/UrlOpener.h"
#include "screenkit/ButtonTap.h"
#include "screenkit/ScreenScript.h"
#include "net/RequestRecords.h"
#include "net/RequestTexts.h"
#include "net/ServerAddresses.h"
#include "platform/NativeFunctionalityIntegration.h"
#include "runtime/Button.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "runtime/World.h"
#include "state/Utility.h"

namespace ludo {

RegistrationManager* RegistrationManager::instance = nullptr;

namespace {

using Screens = RegistrationScreens;

constexpr const char* SUB_SCREEN_NAMES[REGISTRATION_SCREENS_COUNT] = {
    "Registration", "Login", "OTP_Verification", "ChangeMobile", "ForgotPassword", "EnterMobileScreen", "webterms"};

struct Wiring {
  const char* path;
  const char* event;
};

// The buttons of each sub-screen and the event each sends; "Back" (to the sign-in form) is on
// every sub-screen but the web page host.
const std::vector<Wiring>& WiringOf(Screens screen) {
  static const std::vector<Wiring> registration = {
      {"Back", "back"},   {"Facebook", "fb"},           {"Google", "google"}, {"Submit", "submit"},
      {"Login", "login"}, {"or/Terms", "acceptTerms"}, {"or/tp", "tpr"},     {"or/ua", "uar"}};
  static const std::vector<Wiring> login = {
      {"Back", "back"},           {"Facebook", "fb"},         {"Google", "google"},   {"Submit", "submit"},
      {"or/Termsl", "acceptTermsl"}, {"ForgotPassword", "forgot"}, {"Register", "register"}, {"or/tp", "tpl"},
      {"or/ua", "ual"},           {"or/p", "pl"}};
  static const std::vector<Wiring> otp = {
      {"Back", "back"}, {"Resend", "resend"}, {"Submit", "submit"}, {"ChangeEmailId", "change_mail"}, {"Login", "login"}};
  static const std::vector<Wiring> submitAndBack = {{"Back", "back"}, {"Submit", "submit"}};
  static const std::vector<Wiring> none;
  switch (screen) {
    case Screens::Registration: return registration;
    case Screens::Login: return login;
    case Screens::OTP_Verification: return otp;
    case Screens::ChangeMobile:
    case Screens::ForgotPassword:
    case Screens::EnterMobileScreen: return submitAndBack;
    case Screens::webterms: break;
  }
  return none;
}

std::string FieldText(const Node& screen, std::string_view path) {
  const Node* node = screen.Find(path);
  if (!node) return {};
  if (const InputField* field = node->Get<InputField>()) return field->GetText();
  if (const Text* text = node->Get<Text>()) return text->text;
  return {};
}

RecordField Unset(const std::string& value) { return value.empty() ? RecordField{} : RecordField{value}; }

std::string MainApiAddress(const ServerAddresses& addresses, std::string_view path) {
  std::string base = addresses.BASE_URL();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + std::string(path);
}

}  // namespace

// ---- life ----

void RegistrationManager::Awake() {
  instance = this;
  Services().Provide<RegistrationFlow>(*this);
  Services().Provide<RegistrationManager>(*this);
  layer = GetNode().Find("Layer");
  if (!layer) layer = &GetNode().AddChild("Layer");
  game = Services().Lookup<GameState>();
  if (!game) spdlog::error("registration screen opened without a game state; nothing it does is kept");
  playerPersonalDetails = game ? &game->playerPersonalDetails : &detachedRecord;
  if (MenuShell* menu = Menu()) layer2 = menu->GetLayer(ScreenLayers::Layer2);
  // Both sign-in adapters exist while the buttons that use them can be tapped.
  SigninSampleScript::Instance(GetWorld());
  FacebookHandller::Instance(GetWorld());
}

void RegistrationManager::OnDestroy() {
  Services().Withdraw<RegistrationManager>(*this);
  Services().Withdraw<RegistrationFlow>(*this);
  if (instance == this) instance = nullptr;
}

std::string RegistrationManager::TemplateName(RegistrationScreens screenName) {
  const int index = static_cast<int>(screenName);
  const char* name = index >= 0 && index < REGISTRATION_SCREENS_COUNT ? SUB_SCREEN_NAMES[index] : "Registration";
  return std::string(SUB_SCREEN_TEMPLATE_FOLDER) + name;
}

// ---- sub-screens ----

Node* RegistrationManager::GetSubScreen(RegistrationScreens screenName) const {
  for (const auto& child : layer->Children()) {
    const ScreenScript* script = child->Get<ScreenScript>();
    if (!child->IsDestroyed() && script && script->ScreenType() == static_cast<int>(screenName)) return child.get();
  }
  return nullptr;
}

RegistrationScreens RegistrationManager::CurrentScreen() const {
  for (const auto& child : layer->Children()) {
    const ScreenScript* script = child->Get<ScreenScript>();
    if (!child->IsDestroyed() && script) return static_cast<RegistrationScreens>(script->ScreenType());
  }
  return Screens::Registration;
}

void RegistrationManager::ShowScreen(RegistrationScreens screenName) {
  if (screenName == Screens::webterms) {
    CreateSubScreen(screenName);
    return;
  }
  if (screenName == Screens::OTP_Verification && playerPersonalDetails->mobileNo.empty()) {
    OnMobileNumberSubmitCallBackMethod = [this](const std::string& number) {
      playerPersonalDetails->mobileNo = number;
      SaveRecord();
      ShowScreen(Screens::OTP_Verification);
    };
    screenName = Screens::EnterMobileScreen;
  }
  bool alreadyShown = false;
  bool othersPresent = false;
  for (const auto& child : layer->Children()) {
    ScreenScript* script = child->Get<ScreenScript>();
    if (!child->IsDestroyed() && script && script->ScreenType() == static_cast<int>(screenName)) {
      alreadyShown = true;
      continue;
    }
    othersPresent = true;
    if (child->IsDestroyed()) continue;
    if (script) {
      script->ToggleScreen(false);
    } else {
      child->Destroy();
    }
  }
  if (alreadyShown) return;
  if (othersPresent) {
    StartTask(ShowScreenNextFrame(screenName));
    return;
  }
  CreateSubScreen(screenName);
}

Task RegistrationManager::ShowScreenNextFrame(RegistrationScreens screenName) {
  co_await WaitForSeconds(0);
  ShowScreen(screenName);
}

void RegistrationManager::CreateSubScreen(RegistrationScreens screenName) {
  if (screenName == Screens::webterms) {
    Node* parent = layer2 ? layer2 : &GetNode();
    Node* host = GetWorld().Instantiate(TemplateName(screenName), *parent);
    // The page opens outside the game here, so the host only needs a way to be closed.
    if (host && host->Find("Close")) {
      if (Button* close = host->Find("Close")->Get<Button>()) Listen(close->onClick, [host] { host->Destroy(); });
    }
    return;
  }
  Node* screen = GetWorld().Instantiate(TemplateName(screenName), *layer);
  if (!screen) {
    spdlog::error("registration sub-screen '{}' could not be built", TemplateName(screenName));
    return;
  }
  if (ScreenScript* script = screen->Get<ScreenScript>()) script->ToggleScreen(true);
  WireButtons(*screen, screenName);
}

void RegistrationManager::WireButtons(Node& screen, RegistrationScreens screenName) {
  for (const Wiring& wiring : WiringOf(screenName)) {
    Node* buttonNode = screen.Find(wiring.path);
    Button* button = buttonNode ? buttonNode->Get<Button>() : nullptr;
    if (!button) {
      spdlog::warn("sub-screen {} has no button '{}'", TemplateName(screenName), wiring.path);
      continue;
    }
    const std::string event = wiring.event;
    Listen(button->onClick, [this, event, screenName] { OnClickOnButton(event, screenName); });
  }
}

// ---- events ----

void RegistrationManager::OnClickOnButton(const std::string& eventType, RegistrationScreens screenName) {
  PlayClick(Services());
  if (ButtonLock* lock = Services().Lookup<ButtonLock>()) {
    if (lock->ISButtonLock()) return;
    lock->ToggleButtonLock(true);
  }
  if (eventType == "register") {
    ShowScreen(Screens::Registration);
  } else if (eventType == "login") {
    ShowScreen(Screens::Login);
  } else if (eventType == "forgot") {
    ShowScreen(Screens::ForgotPassword);
  } else if (eventType == "change_mail") {
    ShowScreen(Screens::ChangeMobile);
  } else if (eventType == "back") {
    OnBack(screenName);
  } else if (eventType == "acceptTerms") {
    ToggleTermsMark("or/Terms/ti", Screens::Registration, isTerms);
  } else if (eventType == "acceptTermsl") {
    ToggleTermsMark("or/Termsl/ti", Screens::Login, isTermsl);
  } else if (eventType == "deSelectTerms") {
    if (Node* screen = GetSubScreen(Screens::Registration); screen && screen->Find("Terms/Active"))
      screen->Find("Terms/Active")->SetActive(false);
  } else if (eventType == "uar" || eventType == "tpr" || eventType == "tpl") {
    OpenWebPage(ServerAddresses::Of(Services()).TERMS_AND_CONDITIONS_URL(), true);
  } else if (eventType == "ual" || eventType == "pl" || eventType == "p") {
    OpenWebPage(ServerAddresses::Of(Services()).GAME_PORTAL_URL(), true);
  } else if (eventType == "tc") {
    OpenWebPage(ServerAddresses::Of(Services()).PAYTM_PAYMENT_URL() + "///false", false);
  } else if (eventType == "fb") {
    StartFacebookSignIn(screenName);
  } else if (eventType == "google") {
    StartGuestSignIn();
  } else if (eventType == "resend") {
    ShowLoadingScreen();
    ReSendOtp(playerPersonalDetails->mobileNo);
  } else if (eventType == "submit") {
    Node* screen = GetSubScreen(screenName);
    if (!screen) return;
    switch (screenName) {
      case Screens::Registration: SubmitRegistration(*screen); break;
      case Screens::Login: SubmitLogin(*screen); break;
      case Screens::OTP_Verification: SubmitOtp(FieldText(*screen, "Otp")); break;
      case Screens::ChangeMobile: SubmitChangeMobile(*screen); break;
      case Screens::ForgotPassword: SubmitForgotPassword(*screen); break;
      case Screens::EnterMobileScreen: SubmitEnterMobile(*screen); break;
      case Screens::webterms: break;
    }
  } else {
    spdlog::info("registration event '{}' has no action", eventType);
  }
}

// The back key arrives with the menu's lock already taken by the key handler, so it acts directly.
void RegistrationManager::OnClickOnBackButtonForRegistrationScreens() { OnBack(CurrentScreen()); }

void RegistrationManager::OnBack(RegistrationScreens screenName) {
  switch (screenName) {
    case Screens::OTP_Verification:
    case Screens::ChangeMobile:
    case Screens::ForgotPassword:
    case Screens::EnterMobileScreen: ShowScreen(Screens::Login); break;
    case Screens::Registration:
    case Screens::Login:
    case Screens::webterms: break;
  }
}

void RegistrationManager::ToggleTermsMark(const char* markPath, RegistrationScreens screenName, bool& accepted) {
  Node* screen = GetSubScreen(screenName);
  Node* mark = screen ? screen->Find(markPath) : nullptr;
  if (!mark) return;
  const bool wasVisible = mark->ActiveSelf();
  mark->SetActive(!wasVisible);
  accepted = wasVisible;
}

void RegistrationManager::OpenWebPage(const std::string& url, bool withHostScreen) {
  if (withHostScreen) CreateSubScreen(Screens::webterms);
  if (UrlOpener* opener = GetWorld().Services().Find<UrlOpener>()) {
    opener->OpenUrl(url);
  } else {
    spdlog::warn("no way to open web pages on this device");
  }
}

void RegistrationManager::StartFacebookSignIn(RegistrationScreens screenName) {
  if (screenName == Screens::Registration) {
    if (Node* screen = GetSubScreen(Screens::Registration)) referalData = FieldText(*screen, "Bg/Refferal");
  }
  playerPersonalDetails->mobileNo.clear();
  if (FacebookHandller* facebook = Services().Find<FacebookHandller>()) facebook->LogOut();
  playerPersonalDetails->loginType = LoginType::facebook;
  FacebookHandller::Instance(GetWorld()).Login();
}

void RegistrationManager::StartGuestSignIn() {
  playerPersonalDetails->loginType = LoginType::facebook;
  SigninSampleScript::Instance(GetWorld()).OnSignIn_guest();
}

// ---- submits ----

void RegistrationManager::SubmitRegistration(Node& screen) {
  const std::string name = FieldText(screen, "Bg/Name");
  const std::string mobile = FieldText(screen, "Bg/Mobile");
  const std::string referral = FieldText(screen, "Bg/Refferal");
  if (!isTerms) return ShowMessage("Please accept Terms and Conditions");
  if (!Utility::IsValidUserName(name)) return ShowMessage("Please enter user name");
  if (!Utility::IsValidMobileNo(mobile)) return ShowMessage("Mobile no should be atleast of 10 numbers");
  RegistrationData data;
  data.name = name;
  data.mobile = mobile;
  data.referalCode = referral;
  DeviceFields::Of(GetWorld().Services().Get<DeviceInfo>().Details()).FillInto(data);
  playerPersonalDetails->userName = name;
  playerPersonalDetails->mobileNo = mobile;
  playerPersonalDetails->referralCode = mobile;
  playerPersonalDetails->loginType = LoginType::phone;
  ShowLoadingScreen();
  SendRequest(RequestType::Registration, ToJson(data));
}

void RegistrationManager::SubmitLogin(Node& screen) {
  const std::string mobile = FieldText(screen, "Bg/Mobile");
  if (!isTermsl) return ShowMessage("Please accept Terms and Conditions");
  if (!Utility::IsValidMobileNo(mobile)) return ShowMessage("Please enter correct mobile no");
  const LoginData data{mobile, std::nullopt, "phone", GetWorld().Services().Get<DeviceInfo>().Details().id};
  playerPersonalDetails->loginType = LoginType::phone;
  playerPersonalDetails->mobileNo = mobile;
  playerPersonalDetails->password.clear();
  if (game) game->loginviaclick = true;
  ShowLoadingScreen();
  SendRequest(RequestType::Login, ToJson(data));
}

void RegistrationManager::SubmitOtp(const std::string& otp) {
  if (otp.empty()) return ShowMessage("Please enter valid OTP");
  ShowLoadingScreen();
  SendRequest(RequestType::OtpVerification, ToJson(OTPData{playerPersonalDetails->mobileNo, otp}));
}

void RegistrationManager::SubmitChangeMobile(Node& screen) {
  const std::string mobile = FieldText(screen, "Mobile");
  if (!Utility::IsValidMobileNo(mobile)) return ShowMessage("Please enter correct mobile number.");
  const PlayerPersonalDetails& record = *playerPersonalDetails;
  const UpdateProfileData data{record.userId, record.userName, record.emailId, mobile, "India"};
  playerPersonalDetails->mobileNo = mobile;
  ShowLoadingScreen();
  SendRequest(RequestType::UpdateProfile, ToJson(data));
}

void RegistrationManager::SubmitForgotPassword(Node& screen) {
  const std::string mobile = FieldText(screen, "Emailid");
  if (!Utility::IsValidMobileNo(mobile)) return ShowMessage("Please enter correct mobile number.");
  OnClickOnForgotPassword(mobile);
}

void RegistrationManager::SubmitEnterMobile(Node& screen) {
  const std::string mobile = FieldText(screen, "Mobile");
  if (!Utility::IsValidMobileNo(mobile)) return ShowMessage("Please enter correct mobile number.");
  if (OnMobileNumberSubmitCallBackMethod) OnMobileNumberSubmitCallBackMethod(mobile);
}

void RegistrationManager::onclick_otp_submit_automatic(const std::string& otp) {
  if (CurrentScreen() != Screens::OTP_Verification || !GetSubScreen(Screens::OTP_Verification)) return;
  SubmitOtp(otp);
}

void RegistrationManager::OnClickOnForgotPassword(const std::string& mobile) {
  ShowLoadingScreen();
  SendRequest(RequestType::ForgotPassword, MobileText(mobile));
}

void RegistrationManager::SetMobileNumberCallBackMethod(std::function<void(const std::string&)> action) {
  OnMobileNumberSubmitCallBackMethod = std::move(action);
}

void RegistrationManager::OnClickOnFbMobile(const std::string& number) {
  playerPersonalDetails->mobileNo = number;
  FacebookHandller::Instance(GetWorld()).Login();
}

// ---- social entry ----

void RegistrationManager::OnSocialLoginCompleted(const SocialRegistrationDTO& dto) {
  isFB = dto._isFB;
  PlayerPersonalDetails& record = *playerPersonalDetails;
  record.socialId = dto.userId;
  record.userName = dto.name;
  record.emailId = dto.email;
  record.imageUrl = dto.profileurl;
  // The server wants a number on every account; a social one gets a stand-in that no code goes to.
  record.mobileNo =
      std::to_string(std::uniform_int_distribution<long long>(1111111111LL, 9999999999LL)(standInNumbers));
  // A social login is not a login by tap, whatever an earlier refused tap left behind.
  if (game) game->loginviaclick = false;
  RegisterOrLoginWithSocialId(true, isFB);
}

void RegistrationManager::RegisterOrLoginWithSocialId(bool isLogin, bool _isFB) {
  PlayerPersonalDetails& record = *playerPersonalDetails;
  const std::string deviceId = GetWorld().Services().Get<DeviceInfo>().Details().id;
  if (isLogin) {
    record.loginType = LoginType::facebook;
    record.password.clear();
    SaveRecord();
    ShowLoadingScreen();
    SendRequest(RequestType::Login, ToJson(LoginData{record.socialId, std::nullopt, "facebook", deviceId}));
    return;
  }
  if (record.mobileNo.empty()) {
    OnMobileNumberSubmitCallBackMethod = [this, _isFB](const std::string& number) {
      playerPersonalDetails->mobileNo = number;
      RegisterOrLoginWithSocialId(false, _isFB);
    };
    ShowScreen(Screens::EnterMobileScreen);
    return;
  }
  RegistrationData data;
  data.name = record.userName;
  data.mobile = record.mobileNo;
  DeviceFields::Of(GetWorld().Services().Get<DeviceInfo>().Details()).FillInto(data);
  data.socialId = record.socialId;
  data.registrationType = std::string(LoginTypeName(LoginType::facebook));
  record.loginType = LoginType::facebook;
  SaveRecord();
  ShowLoadingScreen();
  SendRequest(RequestType::Registration, ToJson(data));
}

// ---- answers ----

void RegistrationManager::OnServerResponseFound(RequestType requestType, const std::string& serverResponse, bool,
                                                const std::string& errorMessage) {
  if (requestType == RequestType::UpdateReferBalance) {
    if (errorMessage.empty()) ReferralCredit::Apply(Services(), refferAmount, serverResponse);
    return;
  }
  if (!errorMessage.empty() || serverResponse.empty()) {
    // Nothing is pending once the login has failed, so a later login is not taken for a tap.
    if (requestType == RequestType::Login && game) game->loginviaclick = false;
    CloseLoadingScreen();
    ShowMessage(errorMessage.empty() ? "Something went wrong" : errorMessage);
    return;
  }
  RegistrationAnswers answers(*this);
  switch (requestType) {
    case RequestType::Registration: answers.OnRegistrationAnswer(serverResponse); break;
    case RequestType::Login: answers.OnLoginAnswer(serverResponse); break;
    case RequestType::OtpVerification: answers.OnOtpVerificationAnswer(serverResponse); break;
    case RequestType::ResendOtp: answers.OnResendOtpAnswer(serverResponse); break;
    case RequestType::ForgotPassword: answers.OnForgotPasswordAnswer(serverResponse); break;
    case RequestType::UpdateDeviceId: answers.OnUpdateDeviceIdAnswer(serverResponse); break;
    case RequestType::UpdateProfile: answers.OnUpdateProfileAnswer(serverResponse); break;
    default: spdlog::info("registration ignores the answer to {}", RequestTypeName(requestType)); break;
  }
}

// ---- follow-up requests ----

std::string RegistrationManager::LoginId() const {
  const PlayerPersonalDetails& record = *playerPersonalDetails;
  return record.loginType != LoginType::phone ? record.socialId : record.mobileNo;
}

void RegistrationManager::SendFollowUpLogin() {
  const PlayerPersonalDetails& record = *playerPersonalDetails;
  const LoginData data{LoginId(), std::nullopt, std::string(LoginTypeName(record.loginType)),
                       GetWorld().Services().Get<DeviceInfo>().Details().id};
  SendRequest(RequestType::Login, ToJson(data));
  SaveRecord();
}

void RegistrationManager::SendReferralCredit() {
  ReferralCredit::Send(Services(), playerPersonalDetails->userId, refferAmount);
}

void RegistrationManager::SendUpdateDeviceId() {
  const PlayerPersonalDetails& record = *playerPersonalDetails;
  UpdateDeviceIdData data;
  data.email = LoginId();
  data.password = Unset(record.password);
  data.LoginType = std::string(LoginTypeName(record.loginType));
  DeviceFields::Of(GetWorld().Services().Get<DeviceInfo>().Details()).FillInto(data);
  ShowLoadingScreen();
  SendRequest(RequestType::UpdateDeviceId, ToJson(data));
}

void RegistrationManager::PostSendOtp(const std::string& userId, const std::string& mobile) {
  RestPipeline* web = Services().Lookup<RestPipeline>();
  if (!web) return;
  const std::string address = MainApiAddress(ServerAddresses::Of(Services()), "/sendotp");
  web->PostForm(Life(), address, {{"userId", userId}, {"mobile", mobile}}, [](const HttpResponse& response) {
    spdlog::info("sendotp answered ({})", response.Ok() ? "ok" : response.error);
  });
}

void RegistrationManager::ReSendOtp(const std::string& mobile) {
  RestPipeline* web = Services().Lookup<RestPipeline>();
  if (!web) {
    CloseLoadingScreen();
    return;
  }
  const std::string address = MainApiAddress(ServerAddresses::Of(Services()), "/resendOtp");
  web->PostForm(Life(), address, {{"mobile", mobile}}, [this](const HttpResponse& response) {
    if (!response.Ok()) {
      spdlog::warn("resendOtp failed: {}", response.error);
      CloseLoadingScreen();
      return;
    }
    RegistrationAnswers(*this).OnResendOtpAnswer(response.body);
  });
}

void RegistrationManager::SendRequest(RequestType requestType, const std::string& body) {
  RestPipeline* web = Services().Lookup<RestPipeline>();
  if (!web) {
    spdlog::error("no web services to send {}", RequestTypeName(requestType));
    CloseLoadingScreen();
    return;
  }
  web->SendRequest(Life(), requestType, body, true, true,
                   [this](RequestType type, const std::string& serverResponse, bool isShowErrorMessage,
                          const std::string& errorMessage) {
                     OnServerResponseFound(type, serverResponse, isShowErrorMessage, errorMessage);
                   });
}

// ---- helpers ----

MenuShell* RegistrationManager::Menu() const { return Services().Lookup<MenuShell>(); }

void RegistrationManager::SaveRecord() {
  if (game) game->SetPlayerPersonalDetails(*playerPersonalDetails);
}

void RegistrationManager::ShowBlockedMessage(const std::string& reason) {
  MenuShell* menu = Menu();
  if (!menu) return;
  World* world = &GetWorld();
  menu->ShowMessage(
      reason + " Please contact us to unblock your account",
      [world] {
        if (UrlOpener* opener = world->Services().Find<UrlOpener>())
          opener->OpenUrl(ServerAddresses::Of(world->Services()).GAME_PORTAL_URL());
      },
      "Contact Us");
}

void RegistrationManager::ShowMessage(const std::string& text, std::function<void()> onOk) {
  if (MenuShell* menu = Menu()) {
    menu->ShowMessage(text, std::move(onOk), "OK");
  } else {
    spdlog::warn("message not shown, the menu is gone: {}", text);
  }
}

void RegistrationManager::ShowLoadingScreen() {
  if (MenuShell* menu = Menu()) menu->ShowScreen(MainMenuScreens::LoadingScreen);
}

void RegistrationManager::CloseLoadingScreen() {
  if (MenuShell* menu = Menu()) menu->DestroyScreen(MainMenuScreens::LoadingScreen);
}

void RegistrationManager::RefreshPicture() {
  if (MenuShell* menu = Menu()) menu->DownloadUserProfilePicture();
}

void RegistrationManager::ShowToast(const std::string& text) {
  NativeFunctionalityIntegration::Instance(GetWorld()).showToastMessage(text);
}

}  // namespace ludo
