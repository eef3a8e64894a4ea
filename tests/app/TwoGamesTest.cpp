#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameParts.h"
#include "contracts/ButtonLock.h"
#include "contracts/GameState.h"
#include "contracts/MatchController.h"
#include "contracts/MenuShell.h"
#include "menu/MenuHandller.h"
#include "state/PlayerPrefsData.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// One whole game with a stored user of its own, started up to its home screen.
std::unique_ptr<TestApp> StartedGame(const std::string& userId, const std::string& name) {
  auto app = std::make_unique<TestApp>();
  PlayerPersonalDetails user;
  user.userId = userId;
  user.mobileNo = "98765" + userId;
  PlayerPrefsData(app->store, app->credentials).SavePlayerPersonalDetails(user);
  for (const char* path : {"/getMaintainance", "/getSettings", "/getGameVersion", "/getplayerProgress"})
    app->http.AnswerAfter(path, 0, 200, R"({"status":1,"success":1,"result":[]})");
  app->http.AnswerAfter("/login", 0, 200,
                        R"({"status":1,"message":"Login successfully","result":{"userId":")" + userId +
                            R"(","name":")" + name + R"(","mainWallet":"10.00"}})");
  RegisterGameParts(app->registry, app->resources, app->templates);
  StartGame(app->world);
  return app;
}

// Two games in one process, as on two phones: each part finds the parts of its own world only, so
// a tap, a record or a lock of one game never reaches the other, whichever was made last.
TEST(TwoGames, EachWorldReachesOnlyItsOwnParts) {
  const std::unique_ptr<TestApp> first = StartedGame("11", "Asha");
  const std::unique_ptr<TestApp> second = StartedGame("22", "Ravi");
  first->RunFor(3);
  second->RunFor(3);
  ASSERT_NE(first->Service<GameState>(), second->Service<GameState>());
  EXPECT_EQ(first->Service<GameState>()->playerPersonalDetails.userName, "Asha");
  EXPECT_EQ(second->Service<GameState>()->playerPersonalDetails.userName, "Ravi");
  ASSERT_TRUE(first->Service<MenuShell>()->IsScreenActive(MainMenuScreens::MainMenu));
  ASSERT_TRUE(second->Service<MenuShell>()->IsScreenActive(MainMenuScreens::MainMenu));

  // The first game's practice button opens the first game's practice set-up, and only that.
  first->Service<MenuHandller>()->OnClickOnButton("offline");
  first->RunFor(1);
  second->RunFor(1);
  EXPECT_TRUE(first->Service<MenuShell>()->IsScreenActive(MainMenuScreens::OfflineColorSelection));
  EXPECT_FALSE(second->Service<MenuShell>()->IsScreenActive(MainMenuScreens::OfflineColorSelection));
  EXPECT_EQ(first->Service<GameState>()->matchDetails.gameMode, GameMode::OFFLINE);

  // The first game goes to its table; the second stays in its menu, unlocked by the first's taps.
  GameState& game = *first->Service<GameState>();
  game.matchDetails.numberOfPlayers = 2;
  game.LoadScene(GameScenes::InGame);
  ASSERT_TRUE(first->RunUntil([&] { return first->Service<MatchController>() != nullptr; }, 5));
  second->RunFor(1);
  EXPECT_EQ(second->Service<MatchController>(), nullptr);
  EXPECT_EQ(first->Service<MenuShell>(), nullptr);
  ASSERT_NE(second->Service<MenuShell>(), nullptr);
  first->Service<ButtonLock>()->ToggleButtonLock(true);
  EXPECT_FALSE(second->Service<ButtonLock>()->ISButtonLock());
}

}  // namespace
}  // namespace ludo
