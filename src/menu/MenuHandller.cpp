/*
 * Turns taps and the game state into what the home screen shows and where it leads. Awake finds
 * the widgets and binds the buttons by node name; a tap then goes either straight to a social link
 * or through the tap lock and the button table to one handler. Game-mode handlers write their
 * choice into the game state's match details before asking the menu controller for the next
 * screen. Services are looked up at each use instead of being kept.
 */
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

// Gives null both for a missing node and for a node without the wanted component, so a template
// may leave widgets out; code that uses them checks first.
template <typename T>
T* FindWidget(const Node& root, std::string_view name) {
  Node* node = root.FindDeep(name);
  return node ? node->Get<T>() : nullptr;
}

}  // namespace

// Has to run before Awake, which places the panel at the closed x. The current values are passed
// as fallbacks, so a template without these properties keeps -470, -70 and true.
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
    // The three social buttons act without the lock, as they only open an address.
    if (const auto social = SocialButton(eventName)) {
      (this->*(*social))();
    } else {
      OnClickOnButton(eventName);
    }
  });
}

// Clears the timed-game flag whenever the screen comes up, so a choice made on an earlier visit
// does not carry over; StartOnlineGame sets it again from the button tapped.
void MenuHandller::OnEnable() {
  if (GameState* game = Services().Lookup<GameState>()) game->istimer_game = false;
}

// Releases the button lock, so that the tap which opened this screen does not hold up its first
// button. The game-mode list stops at the isHomeScreen check and neither requests the links nor
// logs the visit.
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

// A newer screen may have put itself in instance already; the comparison keeps the end of this one
// from clearing it.
void MenuHandller::OnDestroy() {
  Services().Withdraw<MenuHandller>(*this);
  if (instance == this) instance = nullptr;
}

MainMenuController* MenuHandller::Menu() const { return Services().Lookup<MainMenuController>(); }

void MenuHandller::ShowMenuScreen(MainMenuScreens screen) const {
  if (MainMenuController* menu = Menu()) menu->ShowScreen(screen);
}

// Copies the values as they are now. The labels do not follow later changes, so this must be
// called again once the user's record changes.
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
  // The callback captures only game because the screen may be destroyed before the answer comes;
  // using this in it would need the screen's own life as the first argument.
  web->Get(game->Life(), address, timeout, [game](const HttpResponse& response) {
    if (!response.Ok()) {
      spdlog::info("social links not fetched: {}", response.error);
      return;
    }
    const ServerAnswer answer(response.body);
    const DataView result = answer.Result();
    // This answer says yes with the JSON true, not with the number 1.
    if (!answer["status"].IsTrue() || !result.IsObject()) return;
    // Given by position, so the order must follow the fields of social_link. A link the answer
    // lacks becomes empty and replaces an earlier one; OpenUrl then logs instead of opening it.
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

// Keys are the node names that BindButtonsByName passes on, so a button renamed in the template
// loses its handler unless its key changes too. The social buttons are absent because Awake picks
// them out earlier.
const ButtonTable<MenuHandller>& MenuHandller::Buttons() {
  static const ButtonTable<MenuHandller> table{
      "MenuHandller",
      {{"spin", &MenuHandller::OnClickOnSpin},
       {"logout", &MenuHandller::LogOut},
       {"profile", &MenuHandller::OnClickOnProfile},
       {"history", &MenuHandller::OnClickOnHistory},
       {"back", &MenuHandller::OnClickOnBack},
       {"settings", &MenuHandller::OnClickOnSettings},
       {"tube", &MenuHandller::OnClickOnTube},
       {"LudoMenu", &MenuHandller::OnClickOnLudoMenu},
       {"transaction", &MenuHandller::OnClickOnTransaction},
       {"payout", &MenuHandller::OnClickOnPayout},
       {"wallet", &MenuHandller::OnClickOnPayout},
       {"payout_withdraw", &MenuHandller::OnClickOnPayoutWithdraw},
       {"payout_add", &MenuHandller::OnClickOnPayoutAdd},
       {"privacy", &MenuHandller::OnClickOnPrivacy},
       {"Request", &MenuHandller::OnClickOnRequest},
       {"online2", &MenuHandller::OnClickOnOnline2},
       {"online4", &MenuHandller::OnClickOnOnline4},
       {"timer_game2", &MenuHandller::OnClickOnTimerGame2},
       {"timer_game4", &MenuHandller::OnClickOnTimerGame4},
       {"quick_play", &MenuHandller::OnClickOnQuickPlay},
       {"play_with_friends", &MenuHandller::OnClickOnPlayWithFriends},
       {"tournament", &MenuHandller::OnClickOnTournament},
       {"buddy", &MenuHandller::OnClickOnBuddy},
       {"leaderboard", &MenuHandller::OnClickOnLeaderboard},
       {"SideMenu", &MenuHandller::ToggleSidemenu},
       {"store", &MenuHandller::OnClickOnStore},
       {"howtoplay", &MenuHandller::OnClickOnHowToPlay},
       {"notification", &MenuHandller::OnClickOnNotification},
       {"offline", &MenuHandller::OnClickOnOffline},
       {"localplayer", &MenuHandller::OnClickOnLocalPlayer}}};
  return table;
}

// The checks come before the dispatch because some handlers reach the game state through Match()
// or Get without testing for its absence. A refused tap ends at the first line.
void MenuHandller::OnClickOnButton(const std::string& eventName) {
  if (!TakeButtonTap(Services())) return;
  if (!Services().Lookup<GameState>() || !Menu()) return;
  Buttons().Dispatch(*this, eventName);
}

MatchDetails& MenuHandller::Match() const { return Services().Get<GameState>().matchDetails; }

// A label such as "Next 02:15" blocks the wheel; a label without "Next", or no label at all, lets
// it open.
void MenuHandller::OnClickOnSpin() {
  if (!timerText || timerText->text.find("Next") == std::string::npos) ShowMenuScreen(MainMenuScreens::SpinWheel);
}

void MenuHandller::OnClickOnProfile() {
  if (!SignedIn()) return;
  ShowMenuScreen(MainMenuScreens::Profile);
  LogAnalytics("PlayerProfile", "PlayerProfile");
}

void MenuHandller::OnClickOnSettings() {
  ShowMenuScreen(MainMenuScreens::Settings);
  LogAnalytics("Settings", "Settings");
}

void MenuHandller::OnClickOnTube() { OpenUrl(YOUTUBE_HOME); }

void MenuHandller::OnClickOnPayout() {
  if (SignedIn()) ShowMenuScreen(MainMenuScreens::PayoutManagement);
}

// Both flags are set before the screen is shown, so they are in place when it opens:
// payout_withdraw passes false, payout_add true. The plain payout and wallet buttons leave them
// untouched.
void MenuHandller::OpenPayout(bool addMoney) {
  GameState* game = SignedIn();
  if (!game) return;
  game->Direct_wallet = true;
  game->isopenaddmoney = addMoney;
  ShowMenuScreen(MainMenuScreens::PayoutManagement);
}

void MenuHandller::OnClickOnRequest() {
  if (MainMenuController* menu = Menu()) menu->OpenPendingJoinRequests();
}

void MenuHandller::OnClickOnOnline2() {
  ShowInterstitial();
  StartOnlineGame(false, false);
}

void MenuHandller::OnClickOnOnline4() {
  ShowInterstitial();
  StartOnlineGame(false, true);
}

// Goes on at once, without the ad and delay of the other online buttons. The mode is written even
// when the sign-in check then stops the tap; isQuickMode changes only after that check.
void MenuHandller::OnClickOnQuickPlay() {
  Match().gameMode = GameMode::ONLINE;
  if (!SignedIn()) return;
  Match().isQuickMode = true;
  ShowMenuScreen(MainMenuScreens::ColorSelection);
  LogAnalytics("Main_Menu", "Online_Multiplayer");
}

void MenuHandller::OnClickOnPlayWithFriends() {
  ShowInterstitial();
  Services().Get<GameState>().istimer_game = false;
  Invoke(FRIENDS_GAME_DELAY, [this] { StartFriendsGame(); });
}

// Checks the user first, so a refused tap leaves the earlier game mode standing.
void MenuHandller::OnClickOnTournament() {
  if (!SignedIn()) return;
  Match().gameMode = GameMode::TOURNAMENT;
  ShowMenuScreen(MainMenuScreens::Tournament);
}

void MenuHandller::OnClickOnLeaderboard() {
  if (SignedIn()) ShowMenuScreen(MainMenuScreens::LeaderBoard);
}

// The only game mode here that opens without a signed-in user.
void MenuHandller::OnClickOnOffline() {
  ShowInterstitial();
  Services().Get<GameState>().istimer_game = false;
  Match().isQuickMode = false;
  Match().gameMode = GameMode::OFFLINE;
  ShowMenuScreen(MainMenuScreens::OfflineColorSelection);
  LogAnalytics("Main_Menu", "PracticeMode");
}

void MenuHandller::OnClickOnLocalPlayer() {
  ShowInterstitial();
  Services().Get<GameState>().istimer_game = false;
  if (!SignedIn()) return;
  Match().gameMode = GameMode::LOCAL_PLAYER;
  Match().isQuickMode = false;
  ShowMenuScreen(MainMenuScreens::LocalPlayerSelection);
}

// The four callers cover both choices: online2 passes false and false, online4 false and true,
// timer_game2 true and false, timer_game4 true and true. The timer flag is set at the tap, the
// rest after ONLINE_GAME_DELAY.
void MenuHandller::StartOnlineGame(bool isTimerGame, bool isFourPlayers) {
  if (GameState* game = Services().Lookup<GameState>()) game->istimer_game = isTimerGame;
  Invoke(ONLINE_GAME_DELAY, [this, isFourPlayers] {
    GameState* game = Services().Lookup<GameState>();
    if (!game) return;
    // A flag and not a count: true for four players, false for two.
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

// DeleteAll empties the whole store, so a setting that should outlast a logout cannot be kept
// there. Without a game state nothing happens and the stored data stays.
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

// Does not touch isSdemMenuOn, so a direct caller has to keep that flag in step itself. With the
// default positions, opening moves the panel to x -70 and closing to -470, at its current height.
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

// Matches the exact node name and returns a handler for Awake to call; nullopt sends the tap on to
// OnClickOnButton and so through the lock.
std::optional<void (MenuHandller::*)()> MenuHandller::SocialButton(std::string_view eventName) {
  if (eventName == "whatsapp") return &MenuHandller::whatsapp_btn;
  if (eventName == "telegram") return &MenuHandller::telegram_btn;
  if (eventName == "youtube") return &MenuHandller::youtube_btn;
  return std::nullopt;
}

void MenuHandller::whatsapp_btn() { OpenSocialLink(&social_link::facebook_url); }

void MenuHandller::telegram_btn() { OpenSocialLink(&social_link::instagram_url); }

void MenuHandller::youtube_btn() { OpenSocialLink(&social_link::youtube_url); }

}  // namespace ludo
