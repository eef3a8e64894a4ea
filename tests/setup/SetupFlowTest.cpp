/*
 * Walks the practice path from the home screen to a running match using taps alone, then checks
 * the record the match started from.
 */
#include <gtest/gtest.h>

#include "SetupFixture.h"

namespace ludo {
namespace {

TEST(SetupFlow, PracticeFromTheHomeScreenStartsTheChosenMatch) {
  SetupFixture f;
  f.Open(MainMenuScreens::MainMenu, GameMode::ONLINE);
  ASSERT_TRUE(f.Tap("offline"));
  ASSERT_TRUE(f.app.RunUntil([&] { return f.menu->IsScreenActive(MainMenuScreens::OfflineColorSelection); }, 2));
  // A tap opened this screen, not Open, so the fixture must be told; otherwise its paths would
  // still point into the home screen.
  f.opened = MainMenuScreens::OfflineColorSelection;
  f.app.RunFor(0.6);
  EXPECT_FALSE(f.Shown("RoomPanel")) << "practice has no rooms";
  f.Tap("Choices/PlayerCount/player3");
  f.Tap("Choices/Colors/Color1");
  ASSERT_TRUE(f.Tap("Footer/Play"));
  ASSERT_TRUE(f.MatchStarted());
  const MatchDetails& match = f.game->GetMatchDetails();
  EXPECT_EQ(match.gameMode, GameMode::OFFLINE);
  EXPECT_EQ(match.numberOfPlayers, 3);
  EXPECT_EQ(match.userChoosenColor, BoardColors::YELLOW);
  ASSERT_EQ(match.playerDetails.size(), 3u);
  EXPECT_EQ(match.playerDetails[0].userName, "You");
  EXPECT_EQ(match.playerDetails[2].userName, "CPU_2");
}

}  // namespace
}  // namespace ludo
