#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/MatchMakingScreen.h"
#include "ingame_screens/InGameScreenBehaviours.h"
#include "ingame_screens/InGameUiManager.h"
#include "platform/SoundManager.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "support/TestApp.h"
#include "TableTemplate.h"

namespace ludo {
namespace {

// Warnings and errors logged while it lives.
class WarningCapture {
 public:
  WarningCapture() : previous(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(text);
    sink->set_level(spdlog::level::warn);
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("warnings", sink));
  }
  ~WarningCapture() { spdlog::set_default_logger(previous); }
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;
  [[nodiscard]] std::string Text() const { return text.str(); }

 private:
  std::shared_ptr<spdlog::logger> previous;
  std::ostringstream text;
};

// A table scene on the shipped screen templates (no stand-ins), in the given mode.
struct ShippedScreens {
  explicit ShippedScreens(GameMode mode) {
    RegisterInGameScreenBehaviours(app.registry);
    app.templates.Add("MainMenu", TableTemplate());
    game = &GlobalGameManager::Create(app.world);
    game->matchDetails.gameMode = mode;
    SoundManager::Create(app.world);
    app.RunFrame();
    app.RunFrame();
    ui = InGameUiManager::instance;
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
  for (InGameScreens screen : {InGameScreens::SearchingScreen, InGameScreens::pending, InGameScreens::PlayWithFriends}) {
    WarningCapture log;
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
  WarningCapture log;
  ShippedScreens f(GameMode::ONLINE);
  ASSERT_NE(f.ui, nullptr);
  ASSERT_TRUE(f.ui->IsScreenActive(InGameScreens::SearchingScreen)) << "opened at scene start online";
  MatchMakingScreen* screen = f.app.world.Services().Find<MatchMakingScreen>();
  ASSERT_NE(screen, nullptr);

  screen->SetMessage("Waiting For Opponent");
  screen->SetRemainingTime("00:17");
  EXPECT_EQ(f.TextOf(InGameScreens::SearchingScreen, "Message"), "Waiting For Opponent");
  EXPECT_EQ(f.TextOf(InGameScreens::SearchingScreen, "Time"), "00:17");

  screen->Close();
  f.app.RunFor(1.0);
  EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::SearchingScreen));
  EXPECT_EQ(f.app.world.Services().Find<MatchMakingScreen>(), nullptr) << "a closed screen is no longer reachable";
  EXPECT_EQ(log.Text(), "");
}

}  // namespace
}  // namespace ludo
