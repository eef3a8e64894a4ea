#include "menu/MainMenuController.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <spdlog/spdlog.h>

#include "account/DeviceFields.h"
#include "state/PlayerRecordFiller.h"
#include "contracts/GameState.h"
#include "contracts/RegistrationFlow.h"
#include "contracts/RestPipeline.h"
#include "contracts/SoundPlayer.h"
#include "host/AppConfig.h"
#include "host/DeviceInfo.h"
#include "host/NetworkReachability.h"
#include "host/UrlOpener.h"
#include "screenkit/MessagePopUp.h"
#include "screenkit/ScreenScript.h"
#include "menu/MenuAnalytics.h"
#include "menu/MenuHandller.h"
#include "net/DataRules.h"
#include "net/GameConstant.h"
#include "net/RequestRecords.h"
#include "net/ServerAddresses.h"
#include "net/ServerAnswer.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/Version.h"
#include "runtime/World.h"
#include "state/PlayerPrefsData.h"

namespace ludo {

MainMenuController* MainMenuController::instance = nullptr;

namespace {

// Every byte but the unreserved ones as %XX, so that the text stays one path step.
std::string PercentEncode(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += HEX[byte >> 4];
      out += HEX[byte & 15];
    }
  }
  return out;
}

bool IsKnown(MainMenuScreens screen) {
  const int value = static_cast<int>(screen);
  return value >= 0 && value < MAIN_MENU_SCREENS_COUNT;
}

int TypeOf(const Node& screen) {
  const ScreenScript* script = screen.Get<ScreenScript>();
  return script ? script->ScreenType() : -1;
}

void Hide(Node& screen) {
  if (ScreenScript* script = screen.Get<ScreenScript>()) {
    script->ToggleScreen(false);
  } else {
    screen.Destroy();
  }
}

}  // namespace

void MainMenuController::Awake() {
  instance = this;
  ServiceRegistry& services = Services();
  services.Provide<MainMenuController>(*this);
  services.Provide<MenuShell>(*this);
  services.Provide<ButtonLock>(*this);
  Node& root = GetNode();
  canvas = root.FindDeep("Canvas");
  if (!canvas) canvas = &root.AddChild("Canvas");
  for (int i = 0; i < SCREEN_LAYERS_COUNT; ++i) {
    const std::string name = "Layer" + std::to_string(i + 1);
    Node* layer = canvas->FindDeep(name);
    if (!layer) layer = &canvas->AddChild(name);
    screenLayers[static_cast<std::size_t>(i)] = layer;
  }
  if (GameState* game = Services().Lookup<GameState>()) {
    Listen(game->OnLoginRequired, [this] {
      ShowMessage(
          "Please login to continue.", [this] { ShowRegistrionSubScreen(RegistrationScreens::Login); }, {}, "Login",
          "Cancel");
    });
    Listen(game->OnPlayerPersonalDetailsReplaced, [this] { DownloadUserProfilePicture(); });
    Listen(game->OnMenuScreenRequested, [this](int screen) {
      const auto requested = static_cast<MainMenuScreens>(screen);
      // A match that asks for a screen this menu does not have still lands on the home screen.
      ShowScreen(IsKnown(requested) ? requested : MainMenuScreens::MainMenu);
    });
    // On the first start the splash is shown as the menu wakes, so that the very first frame
    // drawn already carries it rather than an empty page.
    if (game->IsGameJustOpened()) ShowScreen(MainMenuScreens::Splash);
  }
}

void MainMenuController::Start() {
  if (SoundPlayer* sound = Services().Lookup<SoundPlayer>()) sound->UpdateSounds(false);
  StartTask(StartUp());
}

void MainMenuController::OnDestroy() {
  ServiceRegistry& services = Services();
  services.Withdraw<ButtonLock>(*this);
  services.Withdraw<MenuShell>(*this);
  services.Withdraw<MainMenuController>(*this);
  if (instance == this) instance = nullptr;
}

// ---- screens ----

ScreenLayers MainMenuController::GetScreenLayer(MainMenuScreens screenName) {
  switch (screenName) {
    case MainMenuScreens::Message: return ScreenLayers::Layer3;
    case MainMenuScreens::LoadingScreen: return ScreenLayers::Layer4;
    case MainMenuScreens::FetchingData: return ScreenLayers::Layer2;
    default: return ScreenLayers::Layer1;
  }
}

Node* MainMenuController::GetLayer(ScreenLayers layer) const {
  const int index = static_cast<int>(layer);
  return index >= 0 && index < SCREEN_LAYERS_COUNT ? screenLayers[static_cast<std::size_t>(index)] : nullptr;
}

std::string MainMenuController::TemplateName(MainMenuScreens screenName) {
  return std::string(SCREEN_TEMPLATE_FOLDER) + std::string(MainMenuScreenName(screenName));
}

void MainMenuController::ShowScreen(MainMenuScreens screenName, MenuScreenParameters otherParameters) {
  if (!IsKnown(screenName)) {
    spdlog::error("unknown menu screen {}", static_cast<int>(screenName));
    return;
  }
  ToggleButtonLock(true);
  Node* layer = GetLayer(GetScreenLayer(screenName));
  Node* alreadyShown = nullptr;
  bool hadOthers = false;
  for (const auto& child : layer->Children()) {
    // A screen closed earlier in this frame is on its way out: it is neither the one asked for
    // nor to be hidden again, but the new screen still waits until it is gone.
    if (child->IsDestroyed()) {
      hadOthers = true;
    } else if (!alreadyShown && TypeOf(*child) == static_cast<int>(screenName)) {
      alreadyShown = child.get();
    } else {
      Hide(*child);
      hadOthers = true;
    }
  }
  if (alreadyShown) {
    // A message or sub-screen asked for while its screen is open replaces what it shows, so that
    // the newest text and actions are never dropped.
    FillScreen(*alreadyShown, screenName, otherParameters);
    return;
  }
  if (hadOthers) {
    StartTask(ShowScreenNextFrame(screenName, std::move(otherParameters)));
    return;
  }
  Node* created = GetWorld().Instantiate(TemplateName(screenName), *layer);
  if (!created) return;
  if (ScreenScript* script = created->Get<ScreenScript>()) script->ToggleScreen(true);
  FillScreen(*created, screenName, otherParameters);
}

Task MainMenuController::ShowScreenNextFrame(MainMenuScreens screenName, MenuScreenParameters otherParameters) {
  co_await WaitForSeconds(0);
  ShowScreen(screenName, std::move(otherParameters));
}

void MainMenuController::FillScreen(Node& screen, MainMenuScreens screenName,
                                    const MenuScreenParameters& otherParameters) {
  if (screenName == MainMenuScreens::Registration) {
    const auto* subScreen = std::get_if<RegistrationScreens>(&otherParameters);
    // The registration screen just made (or already open) provides the flow.
    RegistrationFlow* registration = Services().Find<RegistrationFlow>();
    if (subScreen && registration) registration->ShowScreen(*subScreen);
    return;
  }
  if (screenName != MainMenuScreens::Message) return;
  const auto* message = std::get_if<ScreenParameters>(&otherParameters);
  MessagePopUp* popUp = screen.Get<MessagePopUp>();
  if (!message || !popUp) {
    if (!popUp) spdlog::error("message screen has no message behaviour");
    return;
  }
  if (message->isSingleButton) {
    popUp->ShowSingleButtonPopUp(message->message, message->yesAction, message->yesText);
  } else {
    popUp->ShowDualButtonPopUp(message->message, message->yesAction, message->noAction, message->yesText,
                               message->noText);
  }
}

void MainMenuController::DestroyScreen(MainMenuScreens screenName) {
  GameState* game = Services().Lookup<GameState>();
  if (game && game->joinrequiestfromsearch) {
    game->joinrequiestfromsearch = false;
    OpenPendingJoinRequests();
    return;
  }
  Node* layer = IsKnown(screenName) ? GetLayer(GetScreenLayer(screenName)) : nullptr;
  if (!layer) return;
  for (const auto& child : layer->Children())
    if (!child->IsDestroyed()) Hide(*child);
}

Node* MainMenuController::GetScreen(MainMenuScreens screenName) const {
  if (!IsKnown(screenName)) return nullptr;
  for (const auto& child : GetLayer(GetScreenLayer(screenName))->Children())
    if (!child->IsDestroyed() && TypeOf(*child) == static_cast<int>(screenName)) return child.get();
  return nullptr;
}

bool MainMenuController::IsScreenActive(MainMenuScreens screenName) const { return GetScreen(screenName) != nullptr; }

MainMenuScreens MainMenuController::GetDestroyableScreen() const {
  for (int layer = SCREEN_LAYERS_COUNT - 1; layer >= 0; --layer) {
    for (const auto& child : screenLayers[static_cast<std::size_t>(layer)]->Children()) {
      if (child->IsDestroyed()) continue;
      const int type = TypeOf(*child);
      if (type >= 0 && type < MAIN_MENU_SCREENS_COUNT) return static_cast<MainMenuScreens>(type);
    }
  }
  return MainMenuScreens::MainMenu;
}

void MainMenuController::ShowMessage(std::string messageToShow, std::function<void()> onClickOnYes,
                                     std::function<void()> onClickOnNo, std::string yesButtonText,
                                     std::string noButtontext) {
  ShowScreen(MainMenuScreens::Message,
             ScreenParameters{false, std::move(messageToShow), std::move(onClickOnYes), std::move(onClickOnNo),
                              std::move(yesButtonText), std::move(noButtontext)});
}

void MainMenuController::ShowMessage(std::string messageToShow, std::function<void()> callBackMethod,
                                     std::string okButtonText) {
  ShowScreen(MainMenuScreens::Message,
             ScreenParameters{true, std::move(messageToShow), std::move(callBackMethod), {}, std::move(okButtonText), {}});
}

void MainMenuController::ShowRegistrionSubScreen(RegistrationScreens registrationScreen) {
  ShowScreen(MainMenuScreens::Registration, registrationScreen);
}

// ---- button lock ----

void MainMenuController::ToggleButtonLock(bool isLockButtons) {
  CancelInvoke(unlockCall);
  unlockCall = 0;
  isButtonLock = isLockButtons;
  if (isLockButtons) unlockCall = Invoke(BUTTON_LOCK_SECONDS, [this] { UnlockButtonEvents(); });
}

void MainMenuController::UnlockButtonEvents() {
  unlockCall = 0;
  isButtonLock = false;
}

// ---- start-up ----

Task MainMenuController::StartUp() {
  GameState* game = Services().Lookup<GameState>();
  const bool firstStart = game && game->IsGameJustOpened();
  if (firstStart) DownloadUserProfilePicture();
  SendRequest(RequestType::GetMaintenance, "{}");
  SendRequest(RequestType::GetSettings, "{}");
  if (firstStart) {
    co_await WaitForSeconds(GameConstant::SPLASH_SCREEN_DELAY);
    DestroyScreen(MainMenuScreens::Splash);
    co_await WaitForSeconds(0);
  }
  OnSplashScreenDestroy();
}

void MainMenuController::OnSplashScreenDestroy() {
  checkGameVersion();
  if (!previousGameCheckObject.empty() && GetNode().Parent())
    GetWorld().Instantiate(previousGameCheckObject, *GetNode().Parent());
  GameState* game = Services().Lookup<GameState>();
  if (!game || game->playerPersonalDetails.userId.empty()) {
    ShowRegistrionSubScreen(RegistrationScreens::Login);
    return;
  }
  FetchUserData(false, {});
  if (game->IsLoadLudo && game->OnSceneLoaded) {
    // A copy runs, since the action may switch scenes and replace the one stored.
    std::function<void()> onSceneLoaded = game->OnSceneLoaded;
    onSceneLoaded();
    return;
  }
  // Back from a match that asked for no screen, the home screen opens rather than nothing.
  ShowScreen(MainMenuScreens::MainMenu);
}

void MainMenuController::checkGameVersion() { SendRequest(RequestType::GetGameVersion, "{}"); }

// ---- scene ----

void MainMenuController::LoadInGameScene() { StartTask(LoadInGameSceneTask()); }

Task MainMenuController::LoadInGameSceneTask() {
  co_await WaitForEndOfFrame{};
  ShowScreen(MainMenuScreens::LoadingScreen);
  if (GameState* game = Services().Lookup<GameState>()) game->LoadScene(GameScenes::InGame);
}

void MainMenuController::OpenPendingJoinRequests() {
  GameState* game = Services().Lookup<GameState>();
  if (!game) return;
  game->matchDetails.gameMode = GameMode::PlAY_WITH_FRIENDS;
  if (game->CheckUserVerification()) {
    game->matchDetails.isQuickMode = false;
    ShowScreen(MainMenuScreens::ColorSelection);
    LogMenuAnalytics(GetWorld(), "Main_Menu", "Play_With_Friends");
  }
  game->Request_show_window = true;
  game->matchDetails.isRoomCreator = false;
  LoadInGameScene();
}

void MainMenuController::UpdateAllTexts() {
  if (MenuHandller* home = Services().Find<MenuHandller>()) home->UpdateText();
}
// ---- requests ----

void MainMenuController::SendRequest(RequestType requestType, const std::string& body) {
  RestPipeline* web = Services().Lookup<RestPipeline>();
  if (!web) {
    spdlog::warn("{} not sent: no web services", RequestTypeName(requestType));
    return;
  }
  web->SendRequest(Life(), requestType, body, true, true,
                   [this](RequestType type, const std::string& response, bool showError, const std::string& error) {
                     OnServerResponseFound(type, response, showError, error);
                   });
}

std::string MainMenuController::LoginId() const {
  const GameState* game = Services().Lookup<GameState>();
  if (!game) return {};
  const PlayerPersonalDetails& user = game->playerPersonalDetails;
  return user.loginType == LoginType::phone ? user.mobileNo : user.socialId;
}

void MainMenuController::FetchUserData(bool isUpdateCoin, std::function<void()> onDataFound) {
  isUpdateCoinsOnly = isUpdateCoin;
  loginSuccessCallBackMethod = std::move(onDataFound);
  const GameState* game = Services().Lookup<GameState>();
  const DeviceInfo* device = Services().Find<DeviceInfo>();
  LoginData login;
  login.email = LoginId();
  login.LoginType = std::string(LoginTypeName(game ? game->playerPersonalDetails.loginType : LoginType::phone));
  login.deviceId = device ? device->Details().id : std::string();
  SendRequest(RequestType::Login, ToJson(login));
  if (isUpdateCoin) return;
  ShowScreen(MainMenuScreens::FetchingData);
  FetchPlayerProgressData();
}

void MainMenuController::FetchPlayerProgressData() {
  const GameState* game = Services().Lookup<GameState>();
  SendRequest(RequestType::GetplayerProgressData,
              ToJson(UserIdData{game ? game->playerPersonalDetails.userId : std::string()}));
}

void MainMenuController::SendUpdateDeviceId() {
  ShowScreen(MainMenuScreens::LoadingScreen);
  const GameState* game = Services().Lookup<GameState>();
  UpdateDeviceIdData update;
  update.email = LoginId();
  update.LoginType = std::string(LoginTypeName(game ? game->playerPersonalDetails.loginType : LoginType::phone));
  update.password = game ? game->playerPersonalDetails.password : std::string();
  if (const DeviceInfo* device = Services().Find<DeviceInfo>())
    DeviceFields::Of(device->Details()).FillInto(update);
  SendRequest(RequestType::UpdateDeviceId, ToJson(update));
}

// ---- answers ----

void MainMenuController::OnServerResponseFound(RequestType requestType, const std::string& serverResponse,
                                               bool isShowErrorMessage, const std::string& errorMessage) {
  if (requestType == RequestType::UpdatePlayerProgressData) return;
  DestroyScreen(MainMenuScreens::FetchingData);
  switch (requestType) {
    case RequestType::Login: OnLoginAnswer(serverResponse, isShowErrorMessage, errorMessage); break;
    case RequestType::UpdateDeviceId: OnDeviceIdAnswer(serverResponse, errorMessage); break;
    case RequestType::GetplayerProgressData: OnProgressAnswer(serverResponse); break;
    case RequestType::GetGameVersion: OnVersionAnswer(serverResponse); break;
    case RequestType::GetMaintenance: OnMaintenanceAnswer(serverResponse); break;
    case RequestType::UpdateReferBalance: OnReferBalanceAnswer(serverResponse); break;
    case RequestType::GetSettings: OnSettingsAnswer(serverResponse); break;
    default: break;
  }
}

void MainMenuController::OnLoginAnswer(const std::string& serverResponse, bool isShowErrorMessage,
                                       const std::string& errorMessage) {
  if (isShowErrorMessage && !errorMessage.empty()) {
    ShowMessage(errorMessage, {}, "OK");
    if (errorMessage.find("Internet") != std::string::npos) CheckNetworkConnection();
    return;
  }
  if (serverResponse.empty()) {
    if (isShowErrorMessage) ShowMessage("Something went wrong on server", {}, "OK");
    return;
  }
  const ServerAnswer answer(serverResponse);
  if (!answer.StatusIsOne()) {
    OnLoginRefused(answer.Reason(), isShowErrorMessage);
    return;
  }
  GameState* game = Services().Lookup<GameState>();
  if (!game) return;
  PlayerPersonalDetails user = game->playerPersonalDetails;
  user.isMobileVerified = true;
  PlayerRecordFiller::Fill(user, answer.Result(), AccountAnswerKind::LoginRefresh, *game, refferAmount);

  UpdateBalanceEvent.Invoke(user.mainWallet);
  if (isUpdateCoinsOnly && loginSuccessCallBackMethod) {
    std::function<void()> onDataFound = loginSuccessCallBackMethod;
    onDataFound();
  }
  if (refferAmount > 0) SendRequest(RequestType::UpdateReferBalance, ToJson(UserIdData{user.userId}));
  game->SetPlayerPersonalDetails(std::move(user));
  UpdateAllTexts();
}

void MainMenuController::OnLoginRefused(const std::string& refusal, bool isShowErrorMessage) {
  if (refusal.find("Device Id not matched") != std::string::npos) {
    ShowMessage(
        "This account is already used on another device, Do you want to close other device session and continue "
        "with this device ?",
        [this] { SendUpdateDeviceId(); }, {}, "Yes", "No");
  } else if (refusal.find("User Not Verified") != std::string::npos) {
    if (GameState* game = Services().Lookup<GameState>()) game->playerPersonalDetails.isMobileVerified = false;
    ShowRegistrionSubScreen(RegistrationScreens::OTP_Verification);
  } else if (refusal.find("User is blocked by admin") != std::string::npos) {
    ShowMessage(refusal + " Please contact us to unblock your account", [this] { OpenContactAddress(); },
                "Contact Us");
  } else if (isShowErrorMessage && !refusal.empty()) {
    ShowMessage("Authorization failed " + refusal + " please login again to continue.", {}, "OK");
    ShowRegistrionSubScreen(RegistrationScreens::Login);
  }
}

void MainMenuController::OnDeviceIdAnswer(const std::string& serverResponse, const std::string& errorMessage) {
  DestroyScreen(MainMenuScreens::LoadingScreen);
  const ServerAnswer answer(serverResponse);
  const std::string message = answer.Message();
  GameState* game = Services().Lookup<GameState>();
  if (message.find("Device Id updated successfully") == std::string::npos || !game) {
    // A transport failure says why in its error text; without either, the server sent nothing usable.
    const std::string shown = !message.empty() ? message : errorMessage;
    ShowMessage(shown.empty() ? "Server response not found." : shown, {}, "OK");
    return;
  }
  PlayerPersonalDetails user = game->playerPersonalDetails;
  PlayerRecordFiller::Fill(user, answer.Result(), AccountAnswerKind::DeviceUpdate, *game, refferAmount);
  game->SetPlayerPersonalDetails(user);
  UpdateAllTexts();
  if (refferAmount > 0) SendRequest(RequestType::UpdateReferBalance, ToJson(UserIdData{user.userId}));
}

void MainMenuController::OnProgressAnswer(const std::string& serverResponse) {
  GameState* game = Services().Lookup<GameState>();
  if (serverResponse.empty() || !game) return;
  const ServerAnswer answer(serverResponse);
  if (!answer.Readable()) return;
  PlayerProgressData& progress = game->playerProgressData;
  std::string stored = answer.Result()["playerProgress"].TextOr();
  if (answer["success"].TextOr().find('1') != std::string::npos && stored.size() > 10) {
    std::erase(stored, '\\');
    PrefsResult<PlayerProgressData> read = PlayerPrefsData(Services()).GetPlayerProgressData(stored);
    if (read.Ok()) {
      progress = read.record;
    } else {
      spdlog::warn("server statistics not readable: {}", read.error);
    }
  }
  progress.socialId = game->playerPersonalDetails.socialId;
  if (progress.profilePicture.empty())
    progress.profilePicture = game->playerPersonalDetails.loginType == LoginType::facebook ? "facebook" : "user";
}

void MainMenuController::OnVersionAnswer(const std::string& serverResponse) {
  const ServerAnswer answer(serverResponse);
  if (!answer.StatusIsOne()) return;
  const std::string version = answer.FirstResult()["version"].TextOr();
  if (version != VERSION) spdlog::info("Please update your application");
}

void MainMenuController::OnMaintenanceAnswer(const std::string& serverResponse) {
  const ServerAnswer answer(serverResponse);
  if (!answer.StatusIsOne()) return;
  const DataView first = answer.FirstResult();
  if (first["maintainance"].TextOr() == "Yes") ShowMessage(first["maintainanceMsg"].TextOr(), {}, "OK");
}

void MainMenuController::OnReferBalanceAnswer(const std::string& serverResponse) {
  GameState* game = Services().Lookup<GameState>();
  const ServerAnswer answer(serverResponse);
  if (!answer.Readable() || !game) return;
  if (!answer.SuccessIsOne()) {
    spdlog::info("Unable to update refer balance");
    return;
  }
  PlayerPersonalDetails user = game->playerPersonalDetails;
  user.coins = DataRules::AmountText(DataRules::AmountOf(user.coins) + refferAmount);
  user.mainWallet = DataRules::AmountText(DataRules::AmountOf(user.mainWallet) + refferAmount);
  game->SetPlayerPersonalDetails(std::move(user));
  UpdateAllTexts();
}

void MainMenuController::OnSettingsAnswer(const std::string& serverResponse) {
  GameState* game = Services().Lookup<GameState>();
  const ServerAnswer answer(serverResponse);
  if (!answer.StatusIsOne() || !game) return;
  const std::optional<int> minutes =
      answer.FirstResult()["spinWheelTimer"].IntegerIn(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!minutes) return;
  // A value whose seconds do not fit is kept at the largest interval rather than wrapping round.
  constexpr int LIMIT = std::numeric_limits<int>::max() / 60;
  game->TotalSeconds = std::clamp(*minutes, -LIMIT, LIMIT) * 60;
}

// ---- network wait ----

void MainMenuController::CheckNetworkConnection() {
  if (isCheckingNetworkConnection) return;
  StartTask(WaitForNetwork());
}

Task MainMenuController::WaitForNetwork() {
  isCheckingNetworkConnection = true;
  while (true) {
    co_await WaitForSeconds(NETWORK_CHECK_SECONDS);
    const NetworkReachability* network = Services().Find<NetworkReachability>();
    if (network && network->IsReachable()) break;
  }
  isCheckingNetworkConnection = false;
  FetchUserData(false, {});
}

void MainMenuController::OpenContactAddress() {
  UrlOpener* opener = Services().Find<UrlOpener>();
  if (!opener) {
    spdlog::warn("no browser to open the contact page with");
    return;
  }
  opener->OpenUrl(ServerAddresses::Of(Services()).GAME_PORTAL_URL());
}

// ---- picture ----

void MainMenuController::UpdateProfilePicture() {
  if (GameState* game = Services().Lookup<GameState>()) game->OnUserPictureReplaced.Invoke();
}

void MainMenuController::DownloadUserProfilePicture() {
  GameState* game = Services().Lookup<GameState>();
  if (!game) return;
  const PlayerPersonalDetails& user = game->playerPersonalDetails;
  Resources& resources = GetWorld().GetResources();
  if (user.loginType == LoginType::facebook && user.socialId.empty()) {
    game->userProfileSprite = resources.GetPicture(GameState::DEFAULT_AVATAR_PICTURE);
    UpdateProfilePicture();
    return;
  }
  if (user.loginType != LoginType::facebook) {
    const std::string& name = game->playerProgressData.profilePicture;
    PicturePtr builtIn = resources.GetPicture("user_icon/" + (name.empty() ? std::string("user") : name));
    game->userProfileSprite = builtIn ? builtIn : resources.GetPicture(GameState::DEFAULT_AVATAR_PICTURE);
    UpdateProfilePicture();
  }
  if (!user.imageUrl.empty()) {
    DownloadPicture(user.imageUrl);
  } else if (!user.socialId.empty()) {
    DownloadPicture(FacebookPictureUrl(user.socialId));
  }
}

std::string MainMenuController::FacebookPictureUrl(const std::string& socialId) const {
  const AppConfig* config = Services().Find<AppConfig>();
  std::string host = config ? config->GetString(FACEBOOK_PICTURE_SETTING) : std::string();
  while (!host.empty() && host.back() == '/') host.pop_back();
  // The id comes from the server and becomes part of the path, so it may not add path steps.
  return host + "/" + PercentEncode(socialId) + "/picture?type=large";
}

void MainMenuController::DownloadPicture(const std::string& imageUrl) {
  RestPipeline* web = Services().Lookup<RestPipeline>();
  GameState* game = Services().Lookup<GameState>();
  if (!web || !game || failedPictureUrls->contains(imageUrl)) return;
  const bool online = web->IsInternetAvailable();
  // The picture is the user's, kept by the game state, and lands even when this menu is gone.
  web->DownloadImage(game->Life(), imageUrl, PROFILE_IMAGE_NAME,
                     [game, failed = failedPictureUrls, imageUrl, online](PicturePtr picture, const std::string&) {
                       if (!picture && online) failed->insert(imageUrl);
                       if (!picture) return;
                       game->userProfileSprite = std::move(picture);
                       game->OnUserPictureReplaced.Invoke();
                     });
}

}  // namespace ludo
