#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

#include "TableTemplate.h"
#include "contracts/MatchMakingScreen.h"
#include "ingame_screens/InGameScreenBehaviours.h"
#include "screenkit/ScreenKitBehaviours.h"
#include "ingame_screens/InGameUiManager.h"
#include "platform/SoundManager.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// A table scene on the shipped screen templates (no stand-ins), in the given mode.
struct ShippedScreens {
  // The table is registered under the menu's name, so it is the scene that comes up first and no
  // scene change is needed. The mode is set before the first frame, because the screens opened at
  // scene start depend on it.
  explicit ShippedScreens(GameMode mode) {
    RegisterScreenKitBehaviours(app.registry);
    RegisterInGameScreenBehaviours(app.registry);
    app.templates.Add("MainMenu", TableTemplate());
    game = &GlobalGameManager::Create(app.world);
    game->matchDetails.gameMode = mode;
    SoundManager::Create(app.world);
    app.RunFrame();
    app.RunFrame();
    ui = app.Service<InGameUiManager>();
    app.RunFor(0.6);
  }
  [[nodiscard]] std::string TextOf(InGameScreens screen, const std::string& child) const {
    Node* node = ui ? ui->GetScreen(screen) : nullptr;
    Node* text = node ? node->Find(child) : nullptr;
    return text && text->Get<Text>() ? text->Get<Text>()->text : "<none>";
  }

  TestApp app;
  GlobalGameManager* game = nullptr;
  InGameUiManager* ui = nullptr;
};

TEST(PlaceholderScreensTest, ScreensNotBuiltYetOpenAsPlaceholdersWithoutComplaint) {
  // Offline opens none of these screens by itself, so each one seen here comes from the ShowScreen
  // call.
  for (InGameScreens screen : {InGameScreens::SearchingScreen, InGameScreens::pending, InGameScreens::PlayWithFriends}) {
    LogCapture log(spdlog::level::warn);
    ShippedScreens f(GameMode::OFFLINE);
    ASSERT_NE(f.ui, nullptr);
    f.ui->ShowScreen(screen);
    f.app.RunFor(0.6);
    EXPECT_TRUE(f.ui->IsScreenActive(screen)) << static_cast<int>(screen);
    EXPECT_EQ(f.TextOf(screen, "Info"), "This screen is not available yet") << static_cast<int>(screen);
    EXPECT_EQ(log.Text(), "") << static_cast<int>(screen);
  }
}

TEST(PlaceholderScreensTest, SearchingScreenStandsInForMatchmakingUntilTheMatchCloses) {
  LogCapture log(spdlog::level::warn);
  ShippedScreens f(GameMode::ONLINE);
  ASSERT_NE(f.ui, nullptr);
  ASSERT_TRUE(f.ui->IsScreenActive(InGameScreens::SearchingScreen)) << "opened at scene start online";
  // Matchmaking code reaches the screen through this contract and not through the screen manager,
  // so the placeholder has to provide it too.
  MatchMakingScreen* screen = f.app.world.Services().Find<MatchMakingScreen>();
  ASSERT_NE(screen, nullptr);

  screen->SetMessage("Waiting For Opponent");
  screen->SetRemainingTime("00:17");
  EXPECT_EQ(f.TextOf(InGameScreens::SearchingScreen, "Message"), "Waiting For Opponent");
  EXPECT_EQ(f.TextOf(InGameScreens::SearchingScreen, "Time"), "00:17");

  // Closing through the contract must also take the service away, or later lookups would reach a
  // screen that is gone.
  screen->Close();
  f.app.RunFor(1.0);
  EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::SearchingScreen));
  EXPECT_EQ(f.app.world.Services().Find<MatchMakingScreen>(), nullptr) << "a closed screen is no longer reachable";
  EXPECT_EQ(log.Text(), "");
}

}  // namespace
}  // namespace ludo
