/*
 * Runs the menu's opening sequence and applies the answers to its requests. StartUp shows the
 * splash only when the game was just opened, then OnSplashScreenDestroy chooses between login, a
 * stored scene action and the home screen. The answers arrive separately through the On...Answer
 * methods, which write to the game state, show a message or log. The sequence does not wait for
 * them.
 */
#include "menu/MenuStartUp.h"

#include <algorithm>
#include <limits>
#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "menu/MainMenuController.h"
#include "net/GameConstant.h"
#include "net/RequestRecords.h"
#include "net/ServerAnswer.h"
#include "runtime/Node.h"
#include "runtime/Version.h"
#include "runtime/World.h"
#include "state/PlayerPrefsData.h"

namespace ludo {

Task MenuStartUp::StartUp() {
  GameState* game = menu.Services().Lookup<GameState>();
  const bool firstStart = game && game->IsGameJustOpened();
  if (firstStart) menu.DownloadUserProfilePicture();
  menu.SendRequest(RequestType::GetMaintenance, "{}");
  menu.SendRequest(RequestType::GetSettings, "{}");
  // On a later entry to the menu no wait is run, and the next screen is chosen straight away.
  if (firstStart) {
    co_await WaitForSeconds(GameConstant::SPLASH_SCREEN_DELAY);
    menu.DestroyScreen(MainMenuScreens::Splash);
    co_await WaitForSeconds(0);
  }
  OnSplashScreenDestroy();
}

void MenuStartUp::OnSplashScreenDestroy() {
  checkGameVersion();
  Node* beside = menu.GetNode().Parent();
  if (!menu.previousGameCheckObject.empty() && beside) menu.GetWorld().Instantiate(menu.previousGameCheckObject, *beside);
  GameState* game = menu.Services().Lookup<GameState>();
  // Without a stored user id there is nothing to refresh, so the login screen opens and no user
  // data is requested.
  if (!game || game->playerPersonalDetails.userId.empty()) {
    menu.ShowRegistrionSubScreen(RegistrationScreens::Login);
    return;
  }
  menu.FetchUserData(false, {});
  if (game->IsLoadLudo && game->OnSceneLoaded) {
    // A copy runs, since the action may switch scenes and replace the one stored.
    std::function<void()> onSceneLoaded = game->OnSceneLoaded;
    onSceneLoaded();
    return;
  }
  // Back from a match that asked for no screen, the home screen opens rather than nothing.
  menu.ShowScreen(MainMenuScreens::MainMenu);
}

void MenuStartUp::checkGameVersion() { menu.SendRequest(RequestType::GetGameVersion, "{}"); }

// Without a game state the request still goes out, with an empty user id.
void MenuStartUp::FetchPlayerProgressData() {
  const GameState* game = menu.Services().Lookup<GameState>();
  menu.SendRequest(RequestType::GetplayerProgressData,
                   ToJson(UserIdData{game ? game->playerPersonalDetails.userId : std::string()}));
}

void MenuStartUp::OnProgressAnswer(const std::string& serverResponse) {
  GameState* game = menu.Services().Lookup<GameState>();
  if (serverResponse.empty() || !game) return;
  const ServerAnswer answer(serverResponse);
  if (!answer.Readable()) return;
  PlayerProgressData& progress = game->playerProgressData;
  std::string stored = answer.Result()["playerProgress"].TextOr();
  // Ten characters or fewer, such as "{}", count as no statistics, and the present ones stay.
  if (answer["success"].TextOr().find('1') != std::string::npos && stored.size() > 10) {
    // The statistics come as JSON text with escaped quotes: {\"a\":1} becomes {"a":1} before it is
    // read.
    std::erase(stored, '\\');
    PrefsResult<PlayerProgressData> read = PlayerPrefsData(menu.Services()).GetPlayerProgressData(stored);
    if (read.Ok()) {
      // Replaced as a whole, and only after a successful read, so an unreadable copy leaves the
      // present statistics untouched.
      progress = read.record;
    } else {
      spdlog::warn("server statistics not readable: {}", read.error);
    }
  }
  // Done even when no statistics were accepted, since a replaced record carries the server's own
  // values for these fields.
  progress.socialId = game->playerPersonalDetails.socialId;
  if (progress.profilePicture.empty())
    progress.profilePicture = game->playerPersonalDetails.loginType == LoginType::facebook ? "facebook" : "user";
}

void MenuStartUp::OnVersionAnswer(const std::string& serverResponse) {
  const ServerAnswer answer(serverResponse);
  if (!answer.StatusIsOne()) return;
  const std::string version = answer.FirstResult()["version"].TextOr();
  // A different version is only logged; the player sees nothing and the start-up goes on.
  if (version != VERSION) spdlog::info("Please update your application");
}

void MenuStartUp::OnMaintenanceAnswer(const std::string& serverResponse) {
  const ServerAnswer answer(serverResponse);
  if (!answer.StatusIsOne()) return;
  const DataView first = answer.FirstResult();
  if (first["maintainance"].TextOr() == "Yes") menu.ShowMessage(first["maintainanceMsg"].TextOr(), {}, "OK");
}

void MenuStartUp::OnSettingsAnswer(const std::string& serverResponse) {
  GameState* game = menu.Services().Lookup<GameState>();
  const ServerAnswer answer(serverResponse);
  if (!answer.StatusIsOne() || !game) return;
  // Only a true boolean turns server dice on; a server that says nothing keeps the device's dice.
  game->serverDice = answer.FirstResult()["serverDice"].IsTrue();
  const std::optional<int> minutes =
      answer.FirstResult()["spinWheelTimer"].IntegerIn(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  // A missing or non-integer value leaves TotalSeconds as it was.
  if (!minutes) return;
  // A value whose seconds do not fit is kept at the largest interval rather than wrapping round.
  constexpr int LIMIT = std::numeric_limits<int>::max() / 60;
  // LIMIT is 2147483647 / 60 = 35791394, so the largest result is 2147483640, which still fits an
  // int.
  game->TotalSeconds = std::clamp(*minutes, -LIMIT, LIMIT) * 60;
}

}  // namespace ludo
