/*
 * Holds the player, progress, settings and match records in memory and writes them to the
 * preferences when a setter replaces them. Awake publishes the object as a service and restores
 * the records, then Start loads the main menu. Scene changes made here go through LoadScene, which
 * also records the current scene; OnApplicationPause relies on that, together with the match's
 * mode, to decide whether a returning player needs the match resumed. Other objects learn of
 * changes through the events invoked here.
 */
#include "state/GlobalGameManager.h"

#include <spdlog/spdlog.h>

#include "contracts/InGameShell.h"
#include "contracts/MatchController.h"
#include "contracts/RestPipeline.h"
#include "host/AppConfig.h"
#include "host/HttpClient.h"
#include "host/KeyValueStore.h"
#include "host/ServerSession.h"
#include "net/RequestRecords.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/World.h"
#include "state/PlayerPrefsData.h"

namespace ludo {

GlobalGameManager* GlobalGameManager::instance = nullptr;

namespace {

// Restores one record; an unreadable text is replaced by the defaults, which are saved back so
// that the next start reads cleanly.
template <typename T, typename Save>
T Restore(const PrefsResult<T>& read, const char* what, Save save) {
  // A failed read is logged and replaced, not passed on, so startup continues with a usable
  // record.
  if (read.Ok()) return read.record;
  spdlog::error("Error while parsing {} = {}", what, read.error);
  T defaults;
  save(defaults);
  return defaults;
}

}  // namespace

GlobalGameManager& GlobalGameManager::Create(World& world) {
  // Hung under the persistent root and not under a scene, because this object is the one that
  // replaces scenes.
  Node& node = world.PersistentRoot().AddChild("GlobalGameManager");
  return node.Add<GlobalGameManager>();
}

void GlobalGameManager::Awake() {
  instance = this;
  // One object is provided under three types, so users can ask for just the interface they need;
  // OnDestroy has to withdraw each of them.
  Services().Provide<GlobalGameManager>(*this);
  Services().Provide<MatchState>(*this);
  Services().Provide<GameState>(*this);
  RestoreRecords();
  isLoadingFirstTime = true;
}

void GlobalGameManager::Start() {
  LoadScene(GameScenes::MainMenu);
  // The main menu's template does not depend on the token style, so reading it after that load is
  // early enough; it must be set before an in-game load.
  SetInGameVariant(Services().Get<KeyValueStore>().GetInt(TOKEN_STYLE_KEY, 0));
}

void GlobalGameManager::OnDestroy() {
  Services().Withdraw<MatchState>(*this);
  Services().Withdraw<GameState>(*this);
  Services().Withdraw<GlobalGameManager>(*this);
  // The check keeps a destroyed older object from clearing the pointer to a newer one.
  if (instance == this) instance = nullptr;
}

void GlobalGameManager::RestoreRecords() {
  PlayerPrefsData prefs(Services());
  playerPersonalDetails = Restore(prefs.GetPlayerPersonalDetails(), "player personal details",
                                  [&](const PlayerPersonalDetails& d) { prefs.SavePlayerPersonalDetails(d); });
  // Set on every start, so the restored picture address is replaced by one built from the current
  // configuration.
  playerPersonalDetails.imageUrl = DefaultImageUrl();
  playerProgressData = Restore(prefs.GetPlayerProgressData(), "player progress data",
                               [&](const PlayerProgressData& d) { prefs.SavePlayerProgressData(d); });
  settingsData = Restore(prefs.GetSettingsData(), "settings data",
                         [&](const SettingsData& d) { prefs.SaveSettingsData(d); });
  matchDetails = Restore(prefs.GetMatchDetails(), "match details",
                         [&](const MatchDetails& d) { prefs.SaveMatchDetails(d); });
}

std::string GlobalGameManager::DefaultImageUrl() const {
  const AppConfig* config = Services().Find<AppConfig>();
  // Without a configuration the host is empty and the result is the avatar path alone.
  std::string host = config ? config->GetString("urls.BASE_URL_img") : "";
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + DEFAULT_AVATAR_PATH;
}

void GlobalGameManager::LoadScene(GameScenes gameScene, std::function<void()> action) {
  const std::string templateName = gameScene == GameScenes::InGame ? InGameTemplateName() : MAIN_MENU_TEMPLATE;
  spdlog::info("loading scene '{}'", templateName);
  GetWorld().LoadScene(templateName);
  currentScene = gameScene;
  // The action is only stored here. Each load overwrites the previous one, so a load without an
  // action also drops one still waiting.
  OnSceneLoaded = std::move(action);
}

void GlobalGameManager::SetInGameVariant(int tokenStyle) {
  // A style this build has no template for would leave an empty scene; the first style is shown.
  if (tokenStyle < 0 || tokenStyle >= TOKEN_STYLES) {
    spdlog::warn("token style {} is unknown, using style 0", tokenStyle);
    tokenStyle = 0;
  }
  inGameVariant = tokenStyle;
}

std::string GlobalGameManager::InGameTemplateName() const {
  return IN_GAME_TEMPLATE_PREFIX + std::to_string(inGameVariant);
}

void GlobalGameManager::LoadMainMenu(int mainMenuScreen) {
  IsLoadLudo = true;
  // The screen number is captured by value because the stored action runs after this call's
  // parameter is gone.
  LoadScene(GameScenes::MainMenu, [this, mainMenuScreen] { OnMenuScreenRequested.Invoke(mainMenuScreen); });
}

void GlobalGameManager::SetPlayerPersonalDetails(PlayerPersonalDetails details) {
  playerPersonalDetails = std::move(details);
  PlayerPrefsData(Services()).SavePlayerPersonalDetails(playerPersonalDetails);
  OnPlayerPersonalDetailsReplaced.Invoke();
}

// Passing no data keeps the current record but still saves it and, if asked, uploads it.
void GlobalGameManager::SetPlayerProgressData(std::optional<PlayerProgressData> data, bool isReflectToServer) {
  OnPlayerProgressDataReplaced.Invoke();
  if (data) playerProgressData = std::move(*data);
  PlayerPrefsData prefs(Services());
  if (!isReflectToServer) {
    prefs.SavePlayerProgressData(playerProgressData);
    return;
  }
  // The upload and the local save share this one text, so both hold the same data. The local save
  // follows even when there are no web services.
  const std::string text = PlayerPrefsData::ToJsonText(playerProgressData);
  if (RestPipeline* web = Services().Find<RestPipeline>()) {
    // Nobody waits for the answer: the copy on this device is what the screens show.
    web->SendRequest(Life(), RequestType::UpdatePlayerProgressData, ToJson(ProgressData{playerPersonalDetails.userId, text}),
                     true, true, {});
  } else {
    spdlog::warn("statistics not uploaded: no web services");
  }
  prefs.SaveData(PrefsKey::PlayerProgressData, text);
}

void GlobalGameManager::SetSettingsData(SettingsData data) {
  settingsData = data;
  PlayerPrefsData(Services()).SaveSettingsData(settingsData);
}

void GlobalGameManager::SetMatchDetails(const MatchDetails& matchDetailsToAssign) {
  matchDetails = matchDetailsToAssign;
  PlayerPrefsData(Services()).SaveMatchDetails(matchDetails);
}

void GlobalGameManager::LogOut() {
  PlayerPersonalDetails& d = playerPersonalDetails;
  d.mobileNo.clear();
  d.password.clear();
  d.referralCode.clear();
  d.socialId.clear();
  d.emailId.clear();
  d.userId.clear();
  d.userName = "Guest";
  // The next account starts from the default picture, as after a fresh start; a guest's social
  // sign-in leaves no address, and a phone account without a picture of its own would keep none.
  d.imageUrl = DefaultImageUrl();
  d.isKycApproved = false;
  d.coins = d.bonus = d.winWallet = d.mainWallet = "000";
  // Statistics belong to the account, so the guest starts from default values.
  playerProgressData = PlayerProgressData{};
  userProfileSprite = GetWorld().GetResources().GetPicture(DEFAULT_AVATAR_PICTURE);
  ServiceRegistry& services = GetWorld().Services();
  ServerSession* session = services.Find<ServerSession>();
  HttpClient* http = services.Find<HttpClient>();
  // Ending the session needs both services; if either is absent the step is skipped and the local
  // logout still completes.
  if (session && http) session->End(*http);
  // Raised last, so listeners already find the guest record, default picture and cleared
  // statistics.
  OnLoggedOut.Invoke();
}

void GlobalGameManager::OnApplicationPause(bool paused) {
  spdlog::info(paused ? "application went to the background" : "application came back");
  // Only a return to the foreground during an in-game match of a non-device mode goes further;
  // pausing itself needs nothing.
  if (paused || currentScene != GameScenes::InGame || IsDeviceMode(matchDetails.gameMode)) return;
  const InGameShell* ui = Services().Lookup<InGameShell>();
  // No resume is announced while the winner or play-with-friends screen is active. Without an
  // in-game shell the test is skipped and the event is raised.
  if (ui && (ui->IsScreenActive(InGameScreens::WinnerScreen) || ui->IsScreenActive(InGameScreens::PlayWithFriends))) return;
  OnServerMatchResumed.Invoke();
}

void GlobalGameManager::OnApplicationQuit() {
  spdlog::info("application quits");
  // Every save is committed when it is made, so stopping the match leaves nothing to flush.
  if (MatchController* match = Services().Find<MatchController>()) match->StopGame();
}

}  // namespace ludo
