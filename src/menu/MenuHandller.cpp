#include "menu/MenuHandller.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "host/CredentialStore.h"
#include "contracts/RestPipeline.h"
#include "host/InterstitialAds.h"
#include "host/KeyValueStore.h"
#include "host/UrlOpener.h"
#include "screenkit/ButtonTap.h"
#include "menu/MainMenuController.h"
#include "menu/MenuAnalytics.h"
#include "screenkit/ButtonWiring.h"
#include "net/GameConstant.h"
#include "net/ServerAddresses.h"
#include "net/ServerAnswer.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/TemplateProps.h"
#include "runtime/Text.h"
#include "runtime/Tweens.h"
#include "runtime/World.h"
#include "state/PlayerPrefsData.h"

namespace ludo {

MenuHandller* MenuHandller::instance = nullptr;

namespace {

template <typename T>
T* FindWidget(const Node& root, std::string_view name) {
  Node* node = root.FindDeep(name);
  return node ? node->Get<T>() : nullptr;
}

}  // namespace

void MenuHandller::Configure(const TemplateProps& props) {
  SdieMenuXPoses[0] = props.GetFloat("sideMenuClosedX", SdieMenuXPoses[0]);
  SdieMenuXPoses[1] = props.GetFloat("sideMenuOpenX", SdieMenuXPoses[1]);
  isHomeScreen = props.GetBool("home", isHomeScreen);
}

void MenuHandller::Awake() {
  instance = this;
  Services().Provide<MenuHandller>(*this);
  Node& root = GetNode();
  userNameText = FindWidget<Text>(root, "UserName");
  currentBalanceText = FindWidget<Text>(root, "Balance");
  EmailText = FindWidget<Text>(root, "Email");
  userImage = FindWidget<Image>(root, "UserImage");
  timerText = FindWidget<Text>(root, "SpinTimer");
  SideMenuTransform = root.FindDeep("SideMenuRoot");
  LocalSlideMenu = SideMenuTransform ? SideMenuTransform->Find("Panel") : nullptr;
  if (SideMenuTransform) SideMenuTransform->SetActive(false);
  if (LocalSlideMenu) LocalSlideMenu->localPosition.x = SdieMenuXPoses[0];
  if (GameState* game = Services().Lookup<GameState>()) Listen(game->OnUserPictureReplaced, [this] { UpdateProfilePic(); });
  BindButtonsByName(*this, root, [this](const std::string& eventName) {
    if (eventName == "whatsapp") {
      whatsapp_btn();
    } else if (eventName == "telegram") {
      telegram_btn();
    } else if (eventName == "youtube") {
      youtube_btn();
    } else {
      OnClickOnButton(eventName);
    }
  });
}

void MenuHandller::OnEnable() {
  if (GameState* game = Services().Lookup<GameState>()) game->istimer_game = false;
}

void MenuHandller::Start() {
  GameState* game = Services().Lookup<GameState>();
  if (game) game->istimer_game = false;
  if (MainMenuController* menu = Menu()) menu->ToggleButtonLock(false);
  UpdateText();
  if (game && game->GetSceneName() == GameScenes::MainMenu) UpdateProfilePic();
  if (!isHomeScreen) return;
  RequestSocialLinks();
  LogAnalytics("Main_Menu", "Main_Menu");
}

void MenuHandller::OnDisable() {
  if (MainMenuController* menu = Menu()) menu->isComeFromRedeem = false;
}

void MenuHandller::OnDestroy() {
  Services().Withdraw<MenuHandller>(*this);
  if (instance == this) instance = nullptr;
}

MainMenuController* MenuHandller::Menu() const { return Services().Lookup<MainMenuController>(); }

void MenuHandller::ShowMenuScreen(MainMenuScreens screen) const {
  if (MainMenuController* menu = Menu()) menu->ShowScreen(screen);
}

void MenuHandller::UpdateText() {
  const GameState* game = Services().Lookup<GameState>();
  if (!game) return;
  const PlayerPersonalDetails& user = game->playerPersonalDetails;
  if (userNameText) userNameText->text = user.userName;
  if (currentBalanceText) currentBalanceText->text = user.mainWallet;
  if (EmailText) EmailText->text = user.emailId;
}

void MenuHandller::UpdateProfilePic() {
  const GameState* game = Services().Lookup<GameState>();
  if (userImage && game && game->userProfileSprite) userImage->SetPicture(game->userProfileSprite);
}

void MenuHandller::RequestSocialLinks() {
  RestPipeline* web = Services().Lookup<RestPipeline>();
  GameState* game = Services().Lookup<GameState>();
  if (!web || !game) return;
  const Micros timeout = SecondsToMicros(GameConstant::API_TIME_OUT_LIMIT);
  // The links outlive the screen: the game state keeps them, and the answer is its own.
  const std::string address = ServerAddresses::Of(Services()).BASE_URL() + SOCIAL_LINK_PATH;
  web->Get(game->Life(), address, timeout, [game](const HttpResponse& response) {
    if (!response.Ok()) {
      spdlog::info("social links not fetched: {}", response.error);
      return;
    }
    const ServerAnswer answer(response.body);
    const DataView result = answer.Result();
    // This answer says yes with the JSON true, not with the number 1.
    if (!answer["status"].IsTrue() || !result.IsObject()) return;
    game->social_link_ = social_link{result["facebook_url"].String().value_or(""),
                                     result["youtube_url"].String().value_or(""),
                                     result["instagram_url"].String().value_or("")};
  });
}

GameState* MenuHandller::SignedIn() const {
  GameState* game = Services().Lookup<GameState>();
  return game && game->CheckUserVerification() ? game : nullptr;
}

void MenuHandller::LogAnalytics(const char* eventName, const char* parameter) {
  LogMenuAnalytics(GetWorld(), eventName, parameter);
}

void MenuHandller::ShowInterstitial() {
  InterstitialAds* ads = Services().Find<InterstitialAds>();
  if (ads && ads->IsInterstitialLoaded()) ads->ShowInterstitial();
}

void MenuHandller::OpenUrl(const std::string& url) {
  UrlOpener* opener = Services().Find<UrlOpener>();
  if (!opener || url.empty()) {
    spdlog::info("no address to open");
    return;
  }
  opener->OpenUrl(url);
}

void MenuHandller::OnClickOnButton(const std::string& eventName) {
  if (!TakeButtonTap(Services())) return;
  GameState* game = Services().Lookup<GameState>();
  MainMenuController* menu = Menu();
  if (!game || !menu) return;
  MatchDetails& match = game->matchDetails;

  if (eventName == "spin") {
    if (!timerText || timerText->text.find("Next") == std::string::npos) ShowMenuScreen(MainMenuScreens::SpinWheel);
  } else if (eventName == "logout") {
    LogOut();
  } else if (eventName == "profile") {
    if (!SignedIn()) return;
    ShowMenuScreen(MainMenuScreens::Profile);
    LogAnalytics("PlayerProfile", "PlayerProfile");
  } else if (eventName == "history") {
    ShowMenuScreen(MainMenuScreens::History);
  } else if (eventName == "back") {
    ShowMenuScreen(MainMenuScreens::MainMenu);
  } else if (eventName == "settings") {
    ShowMenuScreen(MainMenuScreens::Settings);
    LogAnalytics("Settings", "Settings");
  } else if (eventName == "tube") {
    OpenUrl(YOUTUBE_HOME);
  } else if (eventName == "LudoMenu") {
    ShowMenuScreen(MainMenuScreens::LudoMenu);
  } else if (eventName == "transaction") {
    ShowMenuScreen(MainMenuScreens::TransactionHistory);
  } else if (eventName == "payout" || eventName == "wallet") {
    if (SignedIn()) ShowMenuScreen(MainMenuScreens::PayoutManagement);
  } else if (eventName == "payout_withdraw" || eventName == "payout_add") {
    if (!SignedIn()) return;
    game->Direct_wallet = true;
    game->isopenaddmoney = eventName == "payout_add";
    ShowMenuScreen(MainMenuScreens::PayoutManagement);
  } else if (eventName == "privacy") {
    ShowMenuScreen(MainMenuScreens::Privacy);
  } else if (eventName == "Request") {
    menu->OpenPendingJoinRequests();
  } else if (eventName == "online2" || eventName == "online4") {
    ShowInterstitial();
    StartOnlineGame(false, eventName == "online4");
  } else if (eventName == "timer_game2" || eventName == "timer_game4") {
    StartOnlineGame(true, eventName == "timer_game4");
  } else if (eventName == "quick_play") {
    match.gameMode = GameMode::ONLINE;
    if (!SignedIn()) return;
    match.isQuickMode = true;
    ShowMenuScreen(MainMenuScreens::ColorSelection);
    LogAnalytics("Main_Menu", "Online_Multiplayer");
  } else if (eventName == "play_with_friends") {
    ShowInterstitial();
    game->istimer_game = false;
    Invoke(FRIENDS_GAME_DELAY, [this] { StartFriendsGame(); });
  } else if (eventName == "tournament") {
    if (!SignedIn()) return;
    match.gameMode = GameMode::TOURNAMENT;
    ShowMenuScreen(MainMenuScreens::Tournament);
  } else if (eventName == "buddy") {
    ShowMenuScreen(MainMenuScreens::BuddyScreen);
  } else if (eventName == "leaderboard") {
    if (SignedIn()) ShowMenuScreen(MainMenuScreens::LeaderBoard);
  } else if (eventName == "SideMenu") {
    ToggleSidemenu();
  } else if (eventName == "store") {
    ShowMenuScreen(MainMenuScreens::AssetStore);
  } else if (eventName == "howtoplay") {
    ShowMenuScreen(MainMenuScreens::HowToPlay);
  } else if (eventName == "notification") {
    ShowMenuScreen(MainMenuScreens::Notifications);
  } else if (eventName == "offline") {
    ShowInterstitial();
    game->istimer_game = false;
    match.isQuickMode = false;
    match.gameMode = GameMode::OFFLINE;
    ShowMenuScreen(MainMenuScreens::OfflineColorSelection);
    LogAnalytics("Main_Menu", "PracticeMode");
  } else if (eventName == "localplayer") {
    ShowInterstitial();
    game->istimer_game = false;
    if (!SignedIn()) return;
    match.gameMode = GameMode::LOCAL_PLAYER;
    match.isQuickMode = false;
    ShowMenuScreen(MainMenuScreens::LocalPlayerSelection);
  } else {
    spdlog::info("MenuHandller: unhandled event '{}'", eventName);
  }
}

void MenuHandller::StartOnlineGame(bool isTimerGame, bool isFourPlayers) {
  if (GameState* game = Services().Lookup<GameState>()) game->istimer_game = isTimerGame;
  Invoke(ONLINE_GAME_DELAY, [this, isFourPlayers] {
    GameState* game = Services().Lookup<GameState>();
    if (!game) return;
    game->noplayer = isFourPlayers;
    game->matchDetails.gameMode = GameMode::ONLINE;
    if (!SignedIn()) return;
    game->matchDetails.isQuickMode = false;
    ShowMenuScreen(MainMenuScreens::ColorSelection);
    LogAnalytics("Main_Menu", "Online_Multiplayer");
  });
}

void MenuHandller::StartFriendsGame() {
  GameState* game = Services().Lookup<GameState>();
  if (!game) return;
  game->matchDetails.gameMode = GameMode::PlAY_WITH_FRIENDS;
  if (!SignedIn()) return;
  game->matchDetails.isQuickMode = false;
  ShowMenuScreen(MainMenuScreens::ColorSelection);
  LogAnalytics("Main_Menu", "Play_With_Friends");
}

void MenuHandller::LogOut() {
  GameState* game = Services().Lookup<GameState>();
  if (!game) return;
  game->LogOut();
  if (MainMenuController* menu = Menu()) menu->ShowRegistrionSubScreen(RegistrationScreens::Login);
  ServiceRegistry& services = Services();
  if (KeyValueStore* store = services.Find<KeyValueStore>()) store->DeleteAll();
  // The password is kept apart from the other preferences, and goes with them.
  if (CredentialStore* credentials = services.Find<CredentialStore>())
    credentials->Delete(PlayerPrefsData::PASSWORD_CREDENTIAL);
}

void MenuHandller::ToggleSidemenu() {
  isSdemMenuOn = !isSdemMenuOn;
  AnimateSiddemenu(isSdemMenuOn);
}

void MenuHandller::AnimateSiddemenu(bool On) {
  if (!SideMenuTransform) return;
  if (Image* backdrop = SideMenuTransform->Get<Image>()) backdrop->SetEnabled(On);
  SideMenuTransform->SetActive(On);
  if (LocalSlideMenu) {
    const Vec2 to{SdieMenuXPoses[On ? 1 : 0], LocalSlideMenu->localPosition.y};
    TweenMove(*LocalSlideMenu, to, SIDE_MENU_SECONDS);
  }
  // Applied again a frame later, after anything the tap itself changed in this frame.
  Invoke(0, [this, On] {
    if (SideMenuTransform) SideMenuTransform->SetActive(On);
  });
}

void MenuHandller::OpenSocialLink(std::string social_link::*which) {
  const GameState* game = Services().Lookup<GameState>();
  OpenUrl(game ? game->social_link_.*which : std::string());
}

void MenuHandller::whatsapp_btn() { OpenSocialLink(&social_link::facebook_url); }

void MenuHandller::telegram_btn() { OpenSocialLink(&social_link::instagram_url); }

void MenuHandller::youtube_btn() { OpenSocialLink(&social_link::youtube_url); }

}  // namespace ludo
