/*
 * Runs the menu scene: it shows screens on separate layers, sends web requests and hands their
 * answers to the start-up and login helpers. Awake registers the services and builds the layers
 * before anything can be shown, and Start then launches the start-up task. Nearly every visible
 * change goes through ShowScreen, which has the stack make or find the screen and then fills it
 * with the given parameters. An answer takes the way back through OnServerResponseFound, which
 * closes the waiting screen before the matching helper acts.
 */
#include "menu/MainMenuController.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/RegistrationFlow.h"
#include "contracts/RestPipeline.h"
#include "contracts/SoundPlayer.h"
#include "menu/MenuAnalytics.h"
#include "menu/MenuHandller.h"
#include "runtime/Node.h"
#include "runtime/World.h"
#include "screenkit/MessagePopUp.h"

namespace ludo {

MainMenuController* MainMenuController::instance = nullptr;

namespace {

// Screen numbers also arrive as plain integers cast to the enum, so a value may lie outside it;
// valid ones run from 0 to one below the count.
bool IsKnown(MainMenuScreens screen) {
  const int value = static_cast<int>(screen);
  return value >= 0 && value < MAIN_MENU_SCREENS_COUNT;
}

int LayerOf(MainMenuScreens screen) { return static_cast<int>(MainMenuController::GetScreenLayer(screen)); }

}  // namespace

void MainMenuController::Awake() {
  instance = this;
  ServiceRegistry& services = Services();
  // The same object is offered under its own type and two interfaces, so callers can depend on the
  // narrow one. OnDestroy has to withdraw each of them.
  services.Provide<MainMenuController>(*this);
  services.Provide<MenuShell>(*this);
  services.Provide<ButtonLock>(*this);
  Node& root = GetNode();
  canvas = root.FindDeep("Canvas");
  if (!canvas) canvas = &root.AddChild("Canvas");
  // The layers must exist before the splash at the end of this method is shown.
  stack.MakeLayers(*canvas, SCREEN_LAYERS_COUNT);
  for (int i = 0; i < SCREEN_LAYERS_COUNT; ++i) screenLayers[static_cast<std::size_t>(i)] = stack.Layer(i);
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
  StartTask(startUp.StartUp());
}

void MainMenuController::OnDestroy() {
  ServiceRegistry& services = Services();
  services.Withdraw<ButtonLock>(*this);
  services.Withdraw<MenuShell>(*this);
  services.Withdraw<MainMenuController>(*this);
  // Cleared only while it still points here, so that a controller which woke in the meantime keeps
  // its place.
  if (instance == this) instance = nullptr;
}

// ---- screens ----

ScreenLayers MainMenuController::GetScreenLayer(MainMenuScreens screenName) {
  // Messages, the loading screen and the data wait each have a layer of their own, so closing one
  // of them leaves the ordinary screens on Layer1 alone.
  switch (screenName) {
    case MainMenuScreens::Message: return ScreenLayers::Layer3;
    case MainMenuScreens::LoadingScreen: return ScreenLayers::Layer4;
    case MainMenuScreens::FetchingData: return ScreenLayers::Layer2;
    default: return ScreenLayers::Layer1;
  }
}

Node* MainMenuController::GetLayer(ScreenLayers layer) const { return stack.Layer(static_cast<int>(layer)); }

// The template name is the folder followed by the screen's name, so renaming a screen means
// renaming its template too.
std::string MainMenuController::TemplateName(MainMenuScreens screenName) {
  return std::string(SCREEN_TEMPLATE_FOLDER) + std::string(MainMenuScreenName(screenName));
}

void MainMenuController::ShowScreen(MainMenuScreens screenName, MenuScreenParameters otherParameters) {
  if (!IsKnown(screenName)) {
    spdlog::error("unknown menu screen {}", static_cast<int>(screenName));
    return;
  }
  ToggleButtonLock(true);
  // The callback lets the stack repeat this very request, so it holds its own copy of the
  // parameters. When no screen comes back, there is nothing to fill in this call.
  const ScreenStack::Shown shown =
      stack.Show(LayerOf(screenName), static_cast<int>(screenName), TemplateName(screenName),
                 [this, screenName, otherParameters] { ShowScreen(screenName, otherParameters); });
  // A message or sub-screen asked for while its screen is open replaces what it shows, so that
  // the newest text and actions are never dropped.
  if (shown.screen) FillScreen(*shown.screen, screenName, otherParameters);
}

// The parameters hold one of several types, and get_if gives null for a type not held. A
// registration or message screen shown without matching parameters therefore keeps its present
// content.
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
  if (!popUp) spdlog::error("message screen has no message behaviour");
  if (message && popUp) popUp->Show(*message);
}

void MainMenuController::DestroyScreen(MainMenuScreens screenName) {
  GameState* game = Services().Lookup<GameState>();
  // A waiting join request takes precedence: the named screen is not closed here and the friends'
  // match is opened instead. The flag is cleared first so that this happens once per request.
  if (game && game->joinrequiestfromsearch) {
    game->joinrequiestfromsearch = false;
    OpenPendingJoinRequests();
    return;
  }
  // Closing works by layer, so naming any Layer1 screen closes whatever that layer holds.
  if (IsKnown(screenName)) stack.CloseLayer(LayerOf(screenName));
}

Node* MainMenuController::GetScreen(MainMenuScreens screenName) const {
  return IsKnown(screenName) ? stack.Find(LayerOf(screenName), static_cast<int>(screenName)) : nullptr;
}

bool MainMenuController::IsScreenActive(MainMenuScreens screenName) const { return GetScreen(screenName) != nullptr; }

MainMenuScreens MainMenuController::GetDestroyableScreen() const {
  const std::optional<int> type = stack.TopType();
  // With nothing open, or a number at or above the count, the home screen is reported, so callers
  // have a screen to act on.
  return type && *type < MAIN_MENU_SCREENS_COUNT ? static_cast<MainMenuScreens>(*type) : MainMenuScreens::MainMenu;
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
  // The leading true asks for the single-button form, whose callback and label travel in the
  // places of the "yes" button; the "no" places stay empty.
  ShowScreen(MainMenuScreens::Message,
             ScreenParameters{true, std::move(messageToShow), std::move(callBackMethod), {}, std::move(okButtonText), {}});
}

void MainMenuController::ShowRegistrionSubScreen(RegistrationScreens registrationScreen) {
  ShowScreen(MainMenuScreens::Registration, registrationScreen);
}

// ---- requests and answers ----

void MainMenuController::SendRequest(RequestType requestType, const std::string& body) {
  RestPipeline* web = Services().Lookup<RestPipeline>();
  // The request is dropped here, so no answer handler will run for it.
  if (!web) {
    spdlog::warn("{} not sent: no web services", RequestTypeName(requestType));
    return;
  }
  web->SendRequest(Life(), requestType, body, true, true,
                   [this](RequestType type, const std::string& response, bool showError, const std::string& error) {
                     OnServerResponseFound(type, response, showError, error);
                   });
}

void MainMenuController::OnServerResponseFound(RequestType requestType, const std::string& serverResponse,
                                               bool isShowErrorMessage, const std::string& errorMessage) {
  // Progress updates return before the waiting screen is touched, so their answers cannot close a
  // wait that belongs to another request.
  if (requestType == RequestType::UpdatePlayerProgressData) return;
  // Closed before the answer is handed on, so that a screen opened by the handler is not affected
  // by this call.
  DestroyScreen(MainMenuScreens::FetchingData);
  switch (requestType) {
    case RequestType::Login: loginRefresh.OnLoginAnswer(serverResponse, isShowErrorMessage, errorMessage); break;
    case RequestType::UpdateDeviceId: loginRefresh.OnDeviceIdAnswer(serverResponse, errorMessage); break;
    case RequestType::UpdateReferBalance: loginRefresh.OnReferBalanceAnswer(serverResponse); break;
    case RequestType::GetplayerProgressData: startUp.OnProgressAnswer(serverResponse); break;
    case RequestType::GetGameVersion: startUp.OnVersionAnswer(serverResponse); break;
    case RequestType::GetMaintenance: startUp.OnMaintenanceAnswer(serverResponse); break;
    case RequestType::GetSettings: startUp.OnSettingsAnswer(serverResponse); break;
    default: break;
  }
}

// ---- scene ----

void MainMenuController::LoadInGameScene() { StartTask(LoadInGameSceneTask()); }

Task MainMenuController::LoadInGameSceneTask() {
  // Lets the current frame finish, then puts up the loading screen before the scene change is
  // requested.
  co_await WaitForEndOfFrame{};
  ShowScreen(MainMenuScreens::LoadingScreen);
  if (GameState* game = Services().Lookup<GameState>()) game->LoadScene(GameScenes::InGame);
}

void MainMenuController::OpenPendingJoinRequests() {
  GameState* game = Services().Lookup<GameState>();
  if (!game) return;
  // Set before the verification check, so the check runs with the friends' mode already in place.
  game->matchDetails.gameMode = GameMode::PlAY_WITH_FRIENDS;
  if (game->CheckUserVerification()) {
    game->matchDetails.isQuickMode = false;
    ShowScreen(MainMenuScreens::ColorSelection);
    LogMenuAnalytics(GetWorld(), "Main_Menu", "Play_With_Friends");
  }
  // These flags and the scene load follow whether or not the user is verified; verification
  // decides just the quick mode reset, the colour screen and the analytics entry.
  game->Request_show_window = true;
  game->matchDetails.isRoomCreator = false;
  LoadInGameScene();
}

void MainMenuController::UpdateAllTexts() {
  // When the home screen offers no service there are no texts to refresh, and the call does
  // nothing.
  if (MenuHandller* home = Services().Find<MenuHandller>()) home->UpdateText();
}

}  // namespace ludo
