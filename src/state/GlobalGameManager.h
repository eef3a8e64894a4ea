#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contracts/MatchDetails.h"
#include "contracts/MatchState.h"
#include "runtime/Behaviour.h"
#include "runtime/Event.h"
#include "runtime/Picture.h"
#include "contracts/GameScenes.h"
#include "contracts/PlayerPersonalDetails.h"
#include "contracts/PlayerProgressData.h"
#include "contracts/SettingsData.h"

namespace ludo {

class World;

// The one object that lives for the whole run: the four shared records (restored from the store
// at creation, saved whenever one is replaced), the flags through which the two scenes hand work
// to each other, and the switch between the menu and the in-game scene.
class GlobalGameManager : public Behaviour, public MatchState {
 public:
  using DateTime = std::chrono::system_clock::time_point;

  static constexpr const char* MAIN_MENU_TEMPLATE = "MainMenu";
  // The in-game scene has one template per token style: "InGame0", "InGame1", "InGame2".
  static constexpr const char* IN_GAME_TEMPLATE_PREFIX = "InGame";
  static constexpr int TOKEN_STYLES = 3;
  static constexpr const char* TOKEN_STYLE_KEY = "tokennumber";
  static constexpr const char* DEFAULT_AVATAR_PATH = "/profile_photo_8.png";
  static constexpr const char* DEFAULT_AVATAR_PICTURE = "user_icon/user";

  static GlobalGameManager* instance;

  // Creates the game state on the persistent root, where no scene switch reaches it.
  static GlobalGameManager& Create(World& world);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void LoadScene(GameScenes gameScene, std::function<void()> action = {});
  [[nodiscard]] GameScenes GetSceneName() const { return currentScene; }
  [[nodiscard]] bool IsGameJustOpened() const { return isLoadingFirstTime; }
  void ToggleFirstTimeLoadBool(bool isShow) { isLoadingFirstTime = isShow; }
  // Which in-game template the next in-game scene uses; the settings screen swaps it.
  void SetInGameVariant(int tokenStyle);
  [[nodiscard]] std::string InGameTemplateName() const;

  // True when a user is signed in; otherwise the menu is asked to offer the login.
  bool CheckUserVerification();
  void SetUserId(std::string idToSet) { playerPersonalDetails.userId = std::move(idToSet); }

  [[nodiscard]] PlayerPersonalDetails& GetPlayerPersonalDetails() { return playerPersonalDetails; }
  void SetPlayerPersonalDetails(PlayerPersonalDetails details);
  [[nodiscard]] PlayerProgressData& GetPlayerProgressData() { return playerProgressData; }
  // Without data the record in memory is saved as it is (after in-place changes).
  void SetPlayerProgressData(std::optional<PlayerProgressData> data, bool isReflectToServer);
  [[nodiscard]] SettingsData& GetSettingsData() { return settingsData; }
  void SetSettingsData(SettingsData data);
  [[nodiscard]] MatchDetails& GetMatchDetails() override { return matchDetails; }
  void SetMatchDetails(const MatchDetails& matchDetailsToAssign) override;

  // ---- what the match asks of the game state ----
  [[nodiscard]] std::string UserId() const override { return playerPersonalDetails.userId; }
  [[nodiscard]] std::string MobileNumber() const override { return playerPersonalDetails.mobileNo; }
  [[nodiscard]] bool IsTimerGame() const override { return istimer_game; }
  [[nodiscard]] std::vector<std::string> PlayersName() const override { return playersName; }
  // Back to the menu after a match: the menu runs OnSceneLoaded, which asks for the screen.
  void LoadMainMenu(int mainMenuScreen) override;

  // Resets the user and statistics in memory only; the callers decide about the store.
  void LogOut();

  // Called by the host when the app goes to or comes back from the background, and when it quits.
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  [[nodiscard]] std::string DefaultImageUrl() const;

  // ---- records ----
  PlayerPersonalDetails playerPersonalDetails;
  PlayerProgressData playerProgressData;
  SettingsData settingsData;
  MatchDetails matchDetails;

  // ---- scene flow ----
  GameScenes currentScene = GameScenes::MainMenu;
  bool isLoadingFirstTime = true;
  std::function<void()> OnSceneLoaded;
  bool IsLoadLudo = false;

  // ---- hand-over between the scenes ----
  int ONLINE_PLAYERS = 1;
  int PRIVATE_TABLE_ONLINE_PLAYERS = 1;
  std::vector<std::string> room_player_data_onbline_package_get;
  bool Request_show_window = false;
  bool playwithfrindnotification = false;
  bool joinrequiestfromsearch = false;
  bool rejoinroompending = false;
  std::string rejoinroomtable_id;
  bool join_create_match_menu = false;
  std::string roomCode;
  double commisionFriend = 0;
  bool noplayer = false;
  bool istimer_game = false;
  std::vector<std::string> playersName;
  std::vector<PicturePtr> tokenType1;
  std::vector<PicturePtr> tokenType2;
  std::vector<PicturePtr> tokenType3;
  std::vector<PicturePtr> tokenType4;
  std::string FCM_username;
  std::string FCM_table_id;
  std::string FCM_sendersocketid;
  bool from_FCM = false;
  bool loginviaclick = false;
  DateTime lastSpinDatatime{};
  DateTime currentSpinDatatime{};
  int TotalSeconds = 0;
  bool spintimeset = false;
  int selectId = 0;
  bool isopenaddmoney = false;
  bool Direct_wallet = false;
  std::vector<PicturePtr> banner_imageList;
  std::string notice_text;

  // Process-wide values; kept on the one instance so that every run starts from the defaults.
  bool isPreviousMatchTableFound = false;
  PicturePtr userProfileSprite;
  std::optional<float> total_earning = 0.0f;
  std::optional<float> total_ref_earning = 0.0f;
  int total_referal_count = 0;

  // ---- what other components of the scenes react to ----
  // The menu controller offers the login ("Please login to continue.") when this is raised.
  Event<> OnLoginRequired;
  // The menu downloads the user's picture again.
  Event<> OnPlayerPersonalDetailsReplaced;
  // The referral summary refreshes its count and totals.
  Event<> OnPlayerProgressDataReplaced;
  // The home screen shows the default avatar again.
  Event<> OnLoggedOut;
  // The game socket checks its connection (it subscribes only while it exists).
  Event<> OnServerMatchResumed;
  // The menu opens the screen of this number (a menu screen value) after a match.
  Event<int> OnMenuScreenRequested;

 private:
  void RestoreRecords();
  int inGameVariant = 0;
};

}  // namespace ludo
