#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "contracts/MainMenuScreens.h"
#include "contracts/MatchDetails.h"
#include "contracts/social_link.h"
#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"

namespace ludo {

class GameState;
class Image;
class MainMenuController;
class Node;
class Text;

// The home screen and its slide-in side menu: the user's name, balance, e-mail and picture, the
// social links, and every home button turned into a screen, a game mode or a platform action.
// Named children (found anywhere below): "UserName", "Balance", "Email", "UserImage",
// "SpinTimer", "SideMenuRoot" (with its backdrop image) and its sliding "SideMenuRoot/Panel". Every
// button sends its own node name as the event; "whatsapp", "telegram" and "youtube" are the
// three social buttons. The social links are kept by the game state (social_link_), so that the
// next home screen has them too. It provides itself under its own type for the menu controller.
class MenuHandller : public Behaviour {
 public:
  static constexpr double SIDE_MENU_SECONDS = 0.3;
  static constexpr double ONLINE_GAME_DELAY = 0.1;
  static constexpr double FRIENDS_GAME_DELAY = 0.5;
  static constexpr const char* SOCIAL_LINK_PATH = "/getsociallink";
  static constexpr const char* YOUTUBE_HOME = "https://www.youtube.com/";

  static MenuHandller* instance;

  // Template properties: "sideMenuClosedX" and "sideMenuOpenX", the panel's two local x; "home"
  // false for the game-mode list, which shares the buttons but is not the home screen.
  void Configure(const TemplateProps& props) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void OnClickOnButton(const std::string& eventName);
  void UpdateText();
  void UpdateProfilePic();
  void ToggleSidemenu();
  void AnimateSiddemenu(bool On);
  void whatsapp_btn();
  void telegram_btn();
  void youtube_btn();

  Text* userNameText = nullptr;
  Text* currentBalanceText = nullptr;
  Text* EmailText = nullptr;
  Image* userImage = nullptr;
  // The spin label: "Next ..." while the wheel waits.
  Text* timerText = nullptr;
  bool isSdemMenuOn = false;
  Node* SideMenuTransform = nullptr;
  Node* LocalSlideMenu = nullptr;
  // Element 0 closed, element 1 open.
  std::array<float, 2> SdieMenuXPoses{-470, -70};
  bool isHomeScreen = true;

 private:
  [[nodiscard]] static const ButtonTable<MenuHandller>& Buttons();
  [[nodiscard]] static std::optional<void (MenuHandller::*)()> SocialButton(std::string_view eventName);
  [[nodiscard]] MatchDetails& Match() const;
  void OnClickOnSpin();
  void OnClickOnProfile();
  void OnClickOnHistory() { ShowMenuScreen(MainMenuScreens::History); }
  void OnClickOnBack() { ShowMenuScreen(MainMenuScreens::MainMenu); }
  void OnClickOnSettings();
  void OnClickOnTube();
  void OnClickOnLudoMenu() { ShowMenuScreen(MainMenuScreens::LudoMenu); }
  void OnClickOnTransaction() { ShowMenuScreen(MainMenuScreens::TransactionHistory); }
  void OnClickOnPayout();
  void OnClickOnPayoutWithdraw() { OpenPayout(false); }
  void OnClickOnPayoutAdd() { OpenPayout(true); }
  void OpenPayout(bool addMoney);
  void OnClickOnPrivacy() { ShowMenuScreen(MainMenuScreens::Privacy); }
  void OnClickOnRequest();
  void OnClickOnOnline2();
  void OnClickOnOnline4();
  void OnClickOnTimerGame2() { StartOnlineGame(true, false); }
  void OnClickOnTimerGame4() { StartOnlineGame(true, true); }
  void OnClickOnQuickPlay();
  void OnClickOnPlayWithFriends();
  void OnClickOnTournament();
  void OnClickOnBuddy() { ShowMenuScreen(MainMenuScreens::BuddyScreen); }
  void OnClickOnLeaderboard();
  void OnClickOnStore() { ShowMenuScreen(MainMenuScreens::AssetStore); }
  void OnClickOnHowToPlay() { ShowMenuScreen(MainMenuScreens::HowToPlay); }
  void OnClickOnNotification() { ShowMenuScreen(MainMenuScreens::Notifications); }
  void OnClickOnOffline();
  void OnClickOnLocalPlayer();
  void RequestSocialLinks();
  void StartOnlineGame(bool isTimerGame, bool isFourPlayers);
  void StartFriendsGame();
  void ShowInterstitial();
  void OpenUrl(const std::string& url);
  void LogOut();
  // The game state when a user is signed in; otherwise the login prompt shows and nullptr.
  [[nodiscard]] GameState* SignedIn() const;
  [[nodiscard]] MainMenuController* Menu() const;
  void ShowMenuScreen(MainMenuScreens screen) const;
  void OpenSocialLink(std::string social_link::*which);
  void LogAnalytics(const char* eventName, const char* parameter);
};

}  // namespace ludo
