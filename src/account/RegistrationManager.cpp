/*
 * Runs the registration screen from creation to removal: it opens the sub-screens, wires their
 * buttons and connects the forms to the four flows. A tap goes from the listener set in
 * WireButtons through OnClickOnButton and the event table to its handler, which may open another
 * sub-screen or pass the form to a flow. Requests sent with SendRequest come back to
 * OnServerResponseFound, which handles failures first and then picks the flow by request type. The
 * flows edit the one record behind playerPersonalDetails, so Awake has to run before any of them
 * is used.
 */
#include "account/RegistrationManager.h"

#include <spdlog/spdlog.h>

#include "account/FacebookHandller.h"
#include "account/ReferralCredit.h"
#include "account/SigninSampleScript.h"
#include "contracts/GameState.h"
#include "contracts/MenuShell.h"
#include "contracts/RestPipeline.h"
#include "host/DeviceInfo.h"
#include "host/UrlOpener.h"
#include "net/ServerAddresses.h"
#include "platform/NativeFunctionalityIntegration.h"
#include "runtime/Button.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "runtime/World.h"
#include "screenkit/ButtonTap.h"
#include "screenkit/ScreenScript.h"

namespace ludo {

// Points at the screen that woke last, and is null before the first one and after that one is
// destroyed.
RegistrationManager* RegistrationManager::instance = nullptr;

namespace {

using Screens = RegistrationScreens;

// Indexed by the numeric value of RegistrationScreens, so the order must follow the enum. Each
// name is also the last part of a template path.
constexpr const char* SUB_SCREEN_NAMES[REGISTRATION_SCREENS_COUNT] = {
    "Registration", "Login", "OTP_Verification", "ChangeMobile", "ForgotPassword", "EnterMobileScreen", "webterms"};

// The buttons of each sub-screen and the event each sends; "Back" (to the sign-in form) is on
// every sub-screen but the web page host.
const std::vector<ButtonPath>& ButtonsOf(Screens screen) {
  // The lists are static because callers receive a reference that has to outlive the call. The two
  // terms buttons send different events, acceptTerms here and acceptTermsl on the login form, so
  // that each form keeps its own flag.
  static const std::vector<ButtonPath> registration = {
      {"Back", "back"},   {"Facebook", "fb"},           {"Google", "google"}, {"Submit", "submit"},
      {"Login", "login"}, {"or/Terms", "acceptTerms"}, {"or/tp", "tpr"},     {"or/ua", "uar"}};
  static const std::vector<ButtonPath> login = {
      {"Back", "back"},              {"Facebook", "fb"},         {"Google", "google"},   {"Submit", "submit"},
      {"or/Termsl", "acceptTermsl"}, {"ForgotPassword", "forgot"}, {"Register", "register"}, {"or/tp", "tpl"},
      {"or/ua", "ual"},              {"or/p", "pl"}};
  static const std::vector<ButtonPath> otp = {
      {"Back", "back"}, {"Resend", "resend"}, {"Submit", "submit"}, {"ChangeEmailId", "change_mail"}, {"Login", "login"}};
  static const std::vector<ButtonPath> submitAndBack = {{"Back", "back"}, {"Submit", "submit"}};
  static const std::vector<ButtonPath> none;
  switch (screen) {
    case Screens::Registration: return registration;
    case Screens::Login: return login;
    case Screens::OTP_Verification: return otp;
    case Screens::ChangeMobile:
    case Screens::ForgotPassword:
    case Screens::EnterMobileScreen: return submitAndBack;
    // The web page host gets the empty list because OpenWebHost wires its close button itself.
    case Screens::webterms: break;
  }
  return none;
}

}  // namespace

// ---- life ----

void RegistrationManager::Awake() {
  instance = this;
  Services().Provide<RegistrationFlow>(*this);
  Services().Provide<RegistrationManager>(*this);
  layer = GetNode().Find("Layer");
  // A template without the child still gets one, so the stack has its layer 0 before any
  // sub-screen is shown.
  if (!layer) layer = &GetNode().AddChild("Layer");
  stack.AddLayer(*layer);
  game = Services().Lookup<GameState>();
  if (!game) spdlog::error("registration screen opened without a game state; nothing it does is kept");
  // The flows use this pointer without a null check, so it must point somewhere even without a
  // game state. In that case they edit detachedRecord and SaveRecord does nothing.
  playerPersonalDetails = game ? &game->playerPersonalDetails : &detachedRecord;
  // Stays null when there is no menu; OpenWebHost then falls back to this screen's own node.
  if (MenuShell* menu = Menu()) layer2 = menu->GetLayer(ScreenLayers::Layer2);
  // Both sign-in adapters exist while the buttons that use them can be tapped.
  SigninSampleScript::Instance(GetWorld());
  FacebookHandller::Instance(GetWorld());
}

void RegistrationManager::OnDestroy() {
  Services().Withdraw<RegistrationManager>(*this);
  Services().Withdraw<RegistrationFlow>(*this);
  // If another registration screen woke before this one was destroyed, the pointer is already that
  // screen's and must be left alone.
  if (instance == this) instance = nullptr;
}

std::string RegistrationManager::TemplateName(RegistrationScreens screenName) {
  const int index = static_cast<int>(screenName);
  // A value outside the table falls back to the sign-up form instead of reading past the array.
  // Index 1 gives "menu/Registration/Login", while index -1 gives
  // "menu/Registration/Registration".
  const char* name = index >= 0 && index < REGISTRATION_SCREENS_COUNT ? SUB_SCREEN_NAMES[index] : "Registration";
  return std::string(SUB_SCREEN_TEMPLATE_FOLDER) + name;
}

std::string RegistrationManager::FieldText(const Node& screen, std::string_view path) {
  const Node* node = screen.Find(path);
  if (!node) return {};
  // An input field wins over a plain text when the node carries both.
  if (const InputField* field = node->Get<InputField>()) return field->GetText();
  if (const Text* text = node->Get<Text>()) return text->text;
  return {};
}

// ---- sub-screens ----

Node* RegistrationManager::GetSubScreen(RegistrationScreens screenName) const {
  // Sub-screens are stored in the stack's layer 0 under their enum value. The result is null when
  // that sub-screen is not open, so callers have to check it.
  return stack.Find(0, static_cast<int>(screenName));
}

RegistrationScreens RegistrationManager::CurrentScreen() const {
  // Nodes with a negative type are skipped, since they are not sub-screens of the stack.
  for (Node* open : stack.Open(0))
    if (const int type = ScreenStack::TypeOf(*open); type >= 0) return static_cast<RegistrationScreens>(type);
  return Screens::Registration;
}

void RegistrationManager::ShowScreen(RegistrationScreens screenName) {
  if (screenName == Screens::webterms) {
    OpenWebHost();
    return;
  }
  // With no number on record the user is sent to EnterMobileScreen first, and the wish for the OTP
  // screen is parked in the callback. Calling it with a number stores and saves that number and
  // runs ShowScreen again, which now gets past this check. An empty number would lead back to the
  // same detour.
  if (screenName == Screens::OTP_Verification && playerPersonalDetails->mobileNo.empty()) {
    OnMobileNumberSubmitCallBackMethod = [this](const std::string& number) {
      playerPersonalDetails->mobileNo = number;
      SaveRecord();
      ShowScreen(Screens::OTP_Verification);
    };
    screenName = Screens::EnterMobileScreen;
  }
  // The callback copies screenName after the detour above, so it repeats the request for the
  // sub-screen really shown, for instance EnterMobileScreen rather than OTP_Verification.
  const ScreenStack::Shown shown =
      stack.Show(0, static_cast<int>(screenName), TemplateName(screenName), [this, screenName] { ShowScreen(screenName); });
  // Only a newly created sub-screen is wired. One that was already open has its listeners, and
  // wiring it again would add a second set.
  if (shown.outcome == ScreenStack::Outcome::Created) {
    WireButtons(*shown.screen, screenName);
  } else if (shown.outcome == ScreenStack::Outcome::Failed) {
    spdlog::error("registration sub-screen '{}' could not be built", TemplateName(screenName));
  }
}

// The web page host lies over the registration screen in the menu's second layer.
void RegistrationManager::OpenWebHost() {
  // The host is not part of the stack, so CurrentScreen goes on reporting the form beneath it.
  Node* parent = layer2 ? layer2 : &GetNode();
  Node* host = GetWorld().Instantiate(TemplateName(Screens::webterms), *parent);
  // The page opens outside the game here, so the host only needs a way to be closed.
  Node* close = host ? host->Find("Close") : nullptr;
  if (Button* button = close ? close->Get<Button>() : nullptr) Listen(button->onClick, [host] { host->Destroy(); });
}

void RegistrationManager::WireButtons(Node& screen, RegistrationScreens screenName) {
  for (const ButtonPath& wanted : ButtonsOf(screenName)) {
    Node* found = screen.Find(wanted.path);
    Button* button = found ? found->Get<Button>() : nullptr;
    // A missing button is logged and skipped so that the remaining buttons still get their
    // listeners.
    if (!button) {
      spdlog::warn("sub-screen {} has no button '{}'", TemplateName(screenName), wanted.path);
      continue;
    }
    // The listener keeps its own copies of the event and of the sub-screen it was wired for, so
    // the handler learns where the button sits and need not ask which sub-screen is shown.
    Listen(button->onClick, [this, event = std::string(wanted.eventName), screenName] { OnClickOnButton(event, screenName); });
  }
}

// ---- events ----

const ButtonTable<RegistrationManager, RegistrationScreens>& RegistrationManager::Buttons() {
  using M = RegistrationManager;
  // Events are matched by their text, so a new button needs an entry in ButtonsOf and a row here
  // under the same name. Handlers that serve several events, such as OnTermsPage for uar, tpr and
  // tpl, do the same thing for each.
  static const ButtonTable<M, Screens> table{"RegistrationManager",
                                             {{"register", &M::OnRegister},
                                              {"login", &M::OnLogin},
                                              {"forgot", &M::OnForgot},
                                              {"change_mail", &M::OnChangeMobile},
                                              {"back", &M::OnBack},
                                              {"acceptTerms", &M::OnAcceptTerms},
                                              {"acceptTermsl", &M::OnAcceptTermsLogin},
                                              {"deSelectTerms", &M::OnDeselectTerms},
                                              {"uar", &M::OnTermsPage},
                                              {"tpr", &M::OnTermsPage},
                                              {"tpl", &M::OnTermsPage},
                                              {"ual", &M::OnPortalPage},
                                              {"pl", &M::OnPortalPage},
                                              {"p", &M::OnPortalPage},
                                              {"tc", &M::OnPaymentPage},
                                              {"fb", &M::OnFacebook},
                                              {"google", &M::OnGoogle},
                                              {"resend", &M::OnResend},
                                              {"submit", &M::OnSubmit}}};
  return table;
}

void RegistrationManager::OnClickOnButton(const std::string& eventType, RegistrationScreens screenName) {
  // Each tap must first be granted by TakeButtonTap; a refused one is dropped, not queued. Enter
  // from RegistrationKeys takes this path too.
  if (TakeButtonTap(Services(), LockedTap::Clicks)) Buttons().Dispatch(*this, eventType, screenName);
}

// The back key arrives with the menu's lock already taken by the key handler, so it acts directly.
void RegistrationManager::OnClickOnBackButtonForRegistrationScreens() { OnBack(CurrentScreen()); }

// The four inner sub-screens all lead to the login form, whichever form opened them. On
// Registration, Login and the web page host the event does nothing.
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

void RegistrationManager::OnSubmit(RegistrationScreens screenName) {
  // Null when the event names a sub-screen that is not open; there is no form to read then.
  Node* screen = GetSubScreen(screenName);
  if (!screen) return;
  switch (screenName) {
    case Screens::Registration: signUpFlow.Submit(*screen); break;
    case Screens::Login: signInFlow.Submit(*screen); break;
    // The OTP flow gets just the code, because SubmitAutomatic supplies one without any form. The
    // other flows get the node and read their own fields from it.
    case Screens::OTP_Verification: otpFlow.Submit(FieldText(*screen, "Otp")); break;
    case Screens::ChangeMobile: otpFlow.SubmitChangeMobile(*screen); break;
    case Screens::ForgotPassword: recoveryFlow.Submit(*screen); break;
    case Screens::EnterMobileScreen: otpFlow.SubmitEnterMobile(*screen); break;
    case Screens::webterms: break;
  }
}

void RegistrationManager::OnAcceptTerms(RegistrationScreens) {
  ToggleTermsMark("or/Terms/ti", Screens::Registration, isTerms);
}

void RegistrationManager::OnAcceptTermsLogin(RegistrationScreens) {
  ToggleTermsMark("or/Termsl/ti", Screens::Login, isTermsl);
}

void RegistrationManager::OnDeselectTerms(RegistrationScreens) {
  if (Node* screen = GetSubScreen(Screens::Registration); screen && screen->Find("Terms/Active"))
    screen->Find("Terms/Active")->SetActive(false);
}

void RegistrationManager::OnTermsPage(RegistrationScreens) {
  OpenWebPage(ServerAddresses::Of(Services()).TERMS_AND_CONDITIONS_URL(), true);
}

void RegistrationManager::OnPortalPage(RegistrationScreens) {
  OpenWebPage(ServerAddresses::Of(Services()).GAME_PORTAL_URL(), true);
}

void RegistrationManager::OnPaymentPage(RegistrationScreens) {
  OpenWebPage(ServerAddresses::Of(Services()).PAYTM_PAYMENT_URL() + "///false", false);
}

void RegistrationManager::OnResend(RegistrationScreens) {
  // Shown before the request, as the answer or a failure closes it again. The code goes to the
  // number on record, not to one typed on the sub-screen.
  ShowLoadingScreen();
  otpFlow.ReSendOtp(playerPersonalDetails->mobileNo);
}

// The flag takes the visibility the mark had before the tap: hiding a visible mark sets it to
// true, showing a hidden one sets it to false. If the sub-screen or the mark is missing, the flag
// keeps its value.
void RegistrationManager::ToggleTermsMark(const char* markPath, RegistrationScreens screenName, bool& accepted) {
  Node* screen = GetSubScreen(screenName);
  Node* mark = screen ? screen->Find(markPath) : nullptr;
  if (!mark) return;
  const bool wasVisible = mark->ActiveSelf();
  mark->SetActive(!wasVisible);
  accepted = wasVisible;
}

void RegistrationManager::OpenWebPage(const std::string& url, bool withHostScreen) {
  if (withHostScreen) OpenWebHost();
  if (UrlOpener* opener = Services().Find<UrlOpener>()) {
    opener->OpenUrl(url);
  } else {
    spdlog::warn("no way to open web pages on this device");
  }
}

void RegistrationManager::RegisterOrLoginWithSocialId(bool isLogin, bool _isFB) {
  if (isLogin) {
    // The _isFB flag matters for registration only; LoginWithSocialId takes no such choice and
    // logs in with the type "facebook".
    signInFlow.LoginWithSocialId();
  } else {
    signUpFlow.RegisterWithSocialId(_isFB);
  }
}

void RegistrationManager::SetMobileNumberCallBackMethod(std::function<void(const std::string&)> action) {
  // There is one slot for this callback, and ShowScreen's detour for a missing number uses it too,
  // so whichever is set later replaces the earlier one.
  OnMobileNumberSubmitCallBackMethod = std::move(action);
}

// ---- answers ----

void RegistrationManager::OnServerResponseFound(RequestType requestType, const std::string& serverResponse, bool,
                                                const std::string& errorMessage) {
  // Handled ahead of the common error path, so a failed referral credit is dropped without a
  // message and leaves the loading screen alone.
  if (requestType == RequestType::UpdateReferBalance) {
    if (errorMessage.empty()) ReferralCredit::Apply(Services(), refferAmount, serverResponse);
    return;
  }
  // An empty answer counts as a failure even without an error text, and the user then reads
  // "Something went wrong". The flows below therefore get a non-empty answer, though it may still
  // be unreadable or a refusal.
  if (!errorMessage.empty() || serverResponse.empty()) {
    // Nothing is pending once the login has failed, so a later login is not taken for a tap.
    if (requestType == RequestType::Login) signInFlow.OnLoginFailed();
    CloseLoadingScreen();
    ShowMessage(errorMessage.empty() ? "Something went wrong" : errorMessage);
    return;
  }
  switch (requestType) {
    case RequestType::Registration: signUpFlow.OnRegistrationAnswer(serverResponse); break;
    case RequestType::Login: signInFlow.OnLoginAnswer(serverResponse); break;
    case RequestType::UpdateDeviceId: signInFlow.OnUpdateDeviceIdAnswer(serverResponse); break;
    case RequestType::OtpVerification: otpFlow.OnOtpVerificationAnswer(serverResponse); break;
    case RequestType::ResendOtp: otpFlow.OnResendOtpAnswer(serverResponse); break;
    case RequestType::UpdateProfile: otpFlow.OnUpdateProfileAnswer(serverResponse); break;
    case RequestType::ForgotPassword: recoveryFlow.OnForgotPasswordAnswer(serverResponse); break;
    // Answers to other request types are logged and change nothing, not even the loading screen.
    default: spdlog::info("registration ignores the answer to {}", RequestTypeName(requestType)); break;
  }
}

// ---- what the flows share ----

std::string RegistrationManager::LoginId() const {
  const PlayerPersonalDetails& record = *playerPersonalDetails;
  // The test is for phone, so every other login type uses the social id. That includes the guest
  // sign-in, which marks the record as facebook.
  return record.loginType != LoginType::phone ? record.socialId : record.mobileNo;
}

std::string RegistrationManager::DeviceId() const { return Services().Get<DeviceInfo>().Details().id; }

void RegistrationManager::SendRequest(RequestType requestType, const std::string& body) {
  RestPipeline* web = Services().Lookup<RestPipeline>();
  if (!web) {
    spdlog::error("no web services to send {}", RequestTypeName(requestType));
    // The flows open the loading screen before they send, and without a pipeline no answer would
    // come to close it.
    CloseLoadingScreen();
    return;
  }
  web->SendRequest(Life(), requestType, body, true, true,
                   [this](RequestType type, const std::string& serverResponse, bool isShowErrorMessage,
                          const std::string& errorMessage) {
                     OnServerResponseFound(type, serverResponse, isShowErrorMessage, errorMessage);
                   });
}

bool RegistrationManager::PostForm(std::string_view path, FormFields fields, HttpCallback callback) {
  RestPipeline* web = Services().Lookup<RestPipeline>();
  if (!web) return false;
  // Trailing slashes are cut from the base, so the path has to bring its own leading one: a base
  // ending in "api//" and the path "/send" give "api/send".
  std::string base = ServerAddresses::Of(Services()).BASE_URL();
  while (!base.empty() && base.back() == '/') base.pop_back();
  web->PostForm(Life(), base + std::string(path), std::move(fields), std::move(callback));
  return true;
}

MenuShell* RegistrationManager::Menu() const { return Services().Lookup<MenuShell>(); }

void RegistrationManager::SaveRecord() {
  // With a game state the pointer refers to its own record, so edits take effect in memory at
  // once. This call is what makes them last, and a flow can hold it back until the user is
  // verified.
  if (game) game->SetPlayerPersonalDetails(*playerPersonalDetails);
}

void RegistrationManager::ShowBlockedMessage(const std::string& reason) {
  MenuShell* menu = Menu();
  if (!menu) return;
  // The action captures the world instead of this screen, so it can still open the portal after
  // the registration screen is gone.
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
    // The text is shown with a single OK button; an empty onOk means nothing further happens on
    // it.
    menu->ShowMessage(text, std::move(onOk), "OK");
  } else {
    spdlog::warn("message not shown, the menu is gone: {}", text);
  }
}

// Every path that ends a request has to call CloseLoadingScreen, or the loading screen stays over
// the form and RegistrationKeys ignores the keyboard as well.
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
