/*
 * Plays the back key at a game table: it closes a picker or the settings, answers an open question
 * with No, does nothing on the bare board, and leaves the search and the result for the menu.
 * TableFixture takes the program from its start to the table, and each test then opens a screen,
 * lets frames run, presses the key and looks at the screen and scene that remain.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/InGameManager.h"
#include "ingame_screens/InGameUiManager.h"
#include "app/GameParts.h"
#include "menu/MainMenuController.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "state/PlayerPrefsData.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// The whole program with a signed-in user, past the splash, then at a table of the given mode as
// the setup screens would open it; the opening button lock has lapsed.
struct TableFixture {
  // The stored user and the login answer must be there before StartGame, because the start-up
  // signs in with them. The match details are likewise set before the scene is loaded.
  explicit TableFixture(GameMode mode) {
    PlayerPersonalDetails user;
    user.userId = "7";
    user.mobileNo = "9876543210";
    PlayerPrefsData(app.store, app.credentials).SavePlayerPersonalDetails(user);
    app.http.AnswerAfter("/login", 0, 200, R"({"status":1,"result":{"userId":"7","name":"Asha","mainWallet":"50"}})");
    RegisterGameParts(app.registry, app.resources, app.templates);
    StartGame(app.world);
    app.RunFor(3);
    game = app.Service<GlobalGameManager>();
    game->matchDetails.gameMode = mode;
    game->matchDetails.numberOfPlayers = 2;
    game->LoadScene(GameScenes::InGame);
    // The result of the wait is not checked here. A table that has not opened within 5 seconds
    // leaves `ui` null, which the tests' first assertion reports.
    app.RunUntil([this] { return app.Service<InGameUiManager>() && app.Service<InGameManager>(); }, 5);
    ui = app.Service<InGameUiManager>();
    app.RunFor(1.5);
  }

  // Looks the controller up again in every round, since it may not exist until the menu scene is
  // built. Scene, controller and screen must all be there in the same frame, within 10 seconds.
  [[nodiscard]] bool BackInTheMenuOn(MainMenuScreens screen) {
    return app.RunUntil([&] {
      const MainMenuController* menu = app.Service<MainMenuController>();
      return game->GetSceneName() == GameScenes::MainMenu && menu && menu->IsScreenActive(screen);
    }, 10);
  }

  // Owns the world in which the two services below live, so those pointers are good only as long
  // as it is.
  TestApp app;
  GlobalGameManager* game = nullptr;
  InGameUiManager* ui = nullptr;
};

TEST(InGameBackKey, ClosesThePickersAndTheSettingsOverTheBoard) {
  for (const InGameScreens screen : {InGameScreens::Chat, InGameScreens::Gift, InGameScreens::Settings}) {
    SCOPED_TRACE(static_cast<int>(screen));
    // A new table for each screen, so that no case depends on how the one before it ended.
    TableFixture f(GameMode::OFFLINE);
    ASSERT_NE(f.ui, nullptr);
    f.ui->ShowScreen(screen);
    f.app.RunFor(0.6);
    ASSERT_TRUE(f.ui->IsScreenActive(screen));
    f.app.PressBack();
    f.app.RunFor(0.1);
    EXPECT_FALSE(f.ui->IsScreenActive(screen));
    EXPECT_EQ(f.game->GetSceneName(), GameScenes::InGame) << "only the screen goes";
  }
}

TEST(InGameBackKey, AnswersAQuestionWithNoAndOnTheBareBoardDoesNothing) {
  TableFixture f(GameMode::OFFLINE);
  ASSERT_NE(f.ui, nullptr);
  ASSERT_TRUE(f.app.Tap("InGame/InGameUi/TopBar/back"));
  f.app.RunFor(0.6);
  ASSERT_TRUE(f.ui->IsScreenActive(InGameScreens::Message));
  f.app.PressBack();
  f.app.RunFor(0.6);
  EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Message));
  f.app.PressBack();
  // Long enough for a wrongly started exit to finish and show up in the scene name.
  f.app.RunFor(3);
  EXPECT_EQ(f.game->GetSceneName(), GameScenes::InGame) << "No keeps the player at the table";
  EXPECT_NE(f.app.Service<InGameManager>(), nullptr);
}

TEST(InGameBackKey, LeavesTheSearchAndTheResultForTheGameModes) {
  {
    // An online table opens on the search for opponents; the offline one below is brought to its
    // result by ShowWinning.
    TableFixture f(GameMode::ONLINE);
    ASSERT_NE(f.ui, nullptr);
    ASSERT_TRUE(f.ui->IsScreenActive(InGameScreens::SearchingScreen));
    f.app.PressBack();
    EXPECT_TRUE(f.BackInTheMenuOn(MainMenuScreens::LudoMenu));
  }
  {
    TableFixture f(GameMode::OFFLINE);
    ASSERT_NE(f.ui, nullptr);
    f.app.Service<InGameManager>()->ShowWinning();
    f.app.RunFor(0.6);
    ASSERT_TRUE(f.ui->IsScreenActive(InGameScreens::WinnerScreen));
    f.app.PressBack();
    EXPECT_TRUE(f.BackInTheMenuOn(MainMenuScreens::LudoMenu));
  }
}

}  // namespace
}  // namespace ludo
