#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contracts/GameScenes.h"
#include "contracts/MatchDetails.h"
#include "contracts/MatchState.h"
#include "contracts/PlayerPersonalDetails.h"
#include "contracts/PlayerProgressData.h"
#include "contracts/SettingsData.h"
#include "contracts/social_link.h"
#include "runtime/Event.h"
#include "runtime/Lifetime.h"
#include "runtime/Picture.h"

namespace ludo {

// The long-lived game state as the other parts see it: the four shared records, the flags through
// which the two scenes hand work to each other, the events the scenes react to, and the operations
// that save a record or switch the scene. The game state provides itself under this type (and as
// the MatchState) in the world's services for the whole run.
class GameState : public MatchState {
 public:
  using DateTime = std::chrono::system_clock::time_point;

  static constexpr const char* DEFAULT_AVATAR_PATH = "/profile_photo_8.png";
  static constexpr const char* DEFAULT_AVATAR_PICTURE = "user_icon/user";

  // ---- scene flow ----
  virtual void LoadScene(GameScenes gameScene, std::function<void()> action = {}) = 0;
  [[nodiscard]] GameScenes GetSceneName() const { return currentScene; }
  [[nodiscard]] bool IsGameJustOpened() const { return isLoadingFirstTime; }
  void ToggleFirstTimeLoadBool(bool isShow) { isLoadingFirstTime = isShow; }
  // Which in-game template the next in-game scene uses; the settings screen swaps it.
  virtual void SetInGameVariant(int tokenStyle) = 0;
  [[nodiscard]] virtual std::string InGameTemplateName() const = 0;

  // ---- records ----
  // True when a user is signed in; otherwise the menu is asked to offer the login.
  bool CheckUserVerification() {
    if (!playerPersonalDetails.userId.empty()) return true;
    if (currentScene == GameScenes::MainMenu) OnLoginRequired.Invoke();
    return false;
  }
  void SetUserId(std::string idToSet) { playerPersonalDetails.userId = std::move(idToSet); }
  [[nodiscard]] PlayerPersonalDetails& GetPlayerPersonalDetails() { return playerPersonalDetails; }
  virtual void SetPlayerPersonalDetails(PlayerPersonalDetails details) = 0;
  [[nodiscard]] PlayerProgressData& GetPlayerProgressData() { return playerProgressData; }
  // Without data the record in memory is saved as it is (after in-place changes).
  virtual void SetPlayerProgressData(std::optional<PlayerProgressData> data, bool isReflectToServer) = 0;
  [[nodiscard]] SettingsData& GetSettingsData() { return settingsData; }
  virtual void SetSettingsData(SettingsData data) = 0;
  // Tells the chat switch's listeners (the seats) its current value, when anyone listens.
  void CallChatEVent() {
    if (OnChatOnEvent.Count() > 0) OnChatOnEvent.Invoke(settingsData.gameChat);
  }
  // Resets the user and statistics in memory only; the callers decide about the store.
  virtual void LogOut() = 0;
  [[nodiscard]] virtual std::string DefaultImageUrl() const = 0;

  // ---- what the match asks of the game state ----
  [[nodiscard]] MatchDetails& GetMatchDetails() override { return matchDetails; }
  [[nodiscard]] std::string UserId() const override { return playerPersonalDetails.userId; }
  [[nodiscard]] std::string MobileNumber() const override { return playerPersonalDetails.mobileNo; }
  [[nodiscard]] bool IsTimerGame() const override { return istimer_game; }
  [[nodiscard]] std::vector<std::string> PlayersName() const override { return playersName; }
  [[nodiscard]] bool ServerDice() const override { return serverDice; }

  // The game state's own life: requests whose answers it keeps (the user's picture, the social
  // links, a referral credit) belong to it rather than to the screen that sent them.
  [[nodiscard]] virtual LifeHandle Life() const = 0;

  // Called by the host when the app goes to or comes back from the background, and when it quits.
  virtual void OnApplicationPause(bool paused) = 0;
  virtual void OnApplicationQuit() = 0;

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

  // Values of the whole run; kept here so that every run starts from the defaults.
  bool isPreviousMatchTableFound = false;
  // From the settings answer: the game server rolls the dice, and the client checks them.
  bool serverDice = false;
  PicturePtr userProfileSprite;
  std::optional<float> total_earning = 0.0f;
  std::optional<float> total_ref_earning = 0.0f;
  int total_referal_count = 0;
  // The home screen's social links, fetched by the home screen and kept for the next one.
  social_link social_link_;

  // ---- what other components of the scenes react to ----
  // The menu controller offers the login ("Please login to continue.") when this is raised.
  Event<> OnLoginRequired;
  // The menu downloads the user's picture again.
  Event<> OnPlayerPersonalDetailsReplaced;
  // The referral summary refreshes its count and totals.
  Event<> OnPlayerProgressDataReplaced;
  // The home screen shows the default avatar again.
  Event<> OnLoggedOut;
  // The user's picture (userProfileSprite) was replaced; the home screen shows the new one.
  Event<> OnUserPictureReplaced;
  // The game socket checks its connection (it subscribes only while it exists).
  Event<> OnServerMatchResumed;
  // The menu opens the screen of this number (a menu screen value) after a match.
  Event<int> OnMenuScreenRequested;
  // The chat switch of the settings, raised through CallChatEVent.
  Event<bool> OnChatOnEvent;
};

}  // namespace ludo
