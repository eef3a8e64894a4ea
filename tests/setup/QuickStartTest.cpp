/*
 * Checks two shortcuts into a match: a practice screen that starts playing as soon as it opens,
 * and a chooser that opens the table selection with the tapped variant. Both register small
 * templates of their own and seed the match record with opposite values before anything opens.
 */
#include <gtest/gtest.h>

#include "SetupFixture.h"
#include "runtime/World.h"
#include "setup/ModeSelectionScript.h"
#include "setup/PlayerSelectionScript.h"

namespace ludo {
namespace {

TEST(QuickStart, ThePracticeQuickStartPlaysTwoPlayersOnBlueAtOnce) {
  SetupFixture f;
  f.app.templates.Add("menu/OfflineColorSelection", R"({"behaviours": [
    {"class": "ScreenScript", "category": "MainMenu", "screen": 18}, "PlayerSelectionScript2"]})");
  // None of these values is what the quick start should leave, so the checks below pass only if it
  // overwrites each one.
  f.game->matchDetails.numberOfPlayers = 4;
  f.game->matchDetails.userChoosenColor = BoardColors::RED;
  f.game->matchDetails.entryAmount = "10.00";
  f.Open(MainMenuScreens::OfflineColorSelection, GameMode::OFFLINE);
  ASSERT_TRUE(f.MatchStarted());
  const MatchDetails& match = f.game->GetMatchDetails();
  EXPECT_EQ(match.numberOfPlayers, 2);
  EXPECT_EQ(match.userChoosenColor, BoardColors::BLUE);
  EXPECT_EQ(match.entryAmount, "0");
  EXPECT_EQ(match.winnigAmount, "0");
  EXPECT_EQ(match.playerDetails.size(), 2u);
}

TEST(QuickStart, TheVariantChooserOpensTheTableSelectionWithItsVariant) {
  for (const char* variant : {"classic", "quick"}) {
    SetupFixture f;
    f.app.templates.Add("ModeChooser", R"({"behaviours": ["ModeSelectionScript"], "children": [
      {"name": "classic", "pos": [270, 300], "size": [200, 80], "image": {}, "button": {}},
      {"name": "quick", "pos": [270, 400], "size": [200, 80], "image": {}, "button": {}}]})");
    f.game->matchDetails.gameMode = GameMode::ONLINE;
    // Starts from the other variant: true before tapping "classic", false before tapping "quick".
    // A tap that changed nothing would fail in both rounds.
    f.game->matchDetails.isQuickMode = std::string(variant) == "classic";
    Node* chooser = f.app.world.Instantiate("ModeChooser", *f.menu->GetLayer(ScreenLayers::Layer2));
    ASSERT_NE(chooser, nullptr);
    f.app.RunFor(0.6);
    // The chooser is not the fixture's opened screen, so its path is built here instead of by the
    // fixture's Tap.
    ASSERT_TRUE(f.app.Tap(chooser->Path() + "/" + variant));
    ASSERT_TRUE(f.app.RunUntil([&] { return f.menu->IsScreenActive(MainMenuScreens::ColorSelection); }, 1));
    f.app.RunFrame();
    auto* screen = f.menu->GetScreen(MainMenuScreens::ColorSelection)->Get<PlayerSelectionScript>();
    EXPECT_EQ(screen->isQuickMode, std::string(variant) == "quick") << variant;
  }
}

}  // namespace
}  // namespace ludo
