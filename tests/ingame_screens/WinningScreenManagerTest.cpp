/*
 * Checks the result screen with its three panels: which one appears for a game mode, what it says,
 * and that the result is counted once and stored. The parametrised test covers the modes, and the
 * tests after it look into the online and practice panels. They all set the winners before
 * ShowWinnerScreen and run a frame before reading the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InGameUiFixture.h"
#include "PracticeTable.h"
#include "state/PlayerPrefsData.h"

namespace ludo {
namespace {

struct ResultCase {
  // Becomes part of the generated test's name, so it has to be unique among the cases and made of
  // letters and digits.
  const char* name;
  GameMode mode;
  bool quick;
  std::vector<std::string> winners;
  MatchCounters counted;
  const char* heading;
  const char* result;
  const char* panel;
};

// The parametrised cases are registered as "Cases/ResultScreen", so the plain tests further down
// can use the name ResultScreen without clashing.
class ResultScreen : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ResultScreen, CountsTheResultAndShowsItsPanel) {
  const ResultCase& c = GetParam();
  MatchDetails match;
  match.gameMode = c.mode;
  match.isQuickMode = c.quick;
  match.winnersList = c.winners;
  match.entryAmount = "10.00";
  match.winnigAmount = "18.00";
  InGameUiFixture f(match);
  f.game->playerPersonalDetails.userId = "me";
  f.game->playerPersonalDetails.userName = "Asha";
  // Starting from 4 shows that the counter is raised and not just set: 5 is expected in memory and
  // in the store.
  f.game->GetPlayerProgressData().Counter(c.mode, c.counted) = 4;
  f.ui->DestroyAllScreen();
  f.app.RunFrame();
  f.ui->ShowWinnerScreen();
  f.app.RunFrame();
  ASSERT_TRUE(f.ui->IsWinnerScreenOpen());
  const std::string root = f.ui->GetScreen(InGameScreens::WinnerScreen)->Path();

  EXPECT_EQ(f.game->playerProgressData.Counter(c.mode, c.counted), 5);
  // With 4 as the only starting value, a total of 5 leaves room for a single increase; counting
  // twice or in a second cell would give 6.
  int total = 0;
  for (const auto& row : f.game->playerProgressData.winMatches)
    for (int cell : row) total += cell;
  EXPECT_EQ(total, 5);  // nothing else was counted
  const auto stored = PlayerPrefsData(f.app.store, f.app.credentials).GetPlayerProgressData();
  EXPECT_EQ(stored.record.Counter(c.mode, c.counted), 5);

  EXPECT_EQ(f.TextOf(root + "/Heading"), c.heading);
  EXPECT_EQ(f.TextOf(root + "/Result"), c.result);
  for (const char* panel : {"OfflinePanel", "TournamentPanel", "OnlinePanel"})
    EXPECT_EQ(f.app.Find(root + "/" + panel)->ActiveSelf(), std::string(panel) == c.panel) << panel;
}

// A win needs the user in first place: "me" behind "-99" is a loss, and so is an empty winners
// list. The quick flag chooses between the Quick and Classic counters, whatever the mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultScreen,
    ::testing::Values(
        ResultCase{"PracticeSecondIsALoss", GameMode::OFFLINE, false, {"-99", "me"}, MatchCounters::ClassicLose,
                   "Better Luck", "You Lose", "OfflinePanel"},
        ResultCase{"PracticeWin", GameMode::LOCAL_PLAYER, false, {"me"}, MatchCounters::ClassicWin, "Congratulations",
                   "You win", "OfflinePanel"},
        ResultCase{"QuickOnlineWin", GameMode::ONLINE, true, {"me"}, MatchCounters::QuickWin, "Congratulations",
                   "You win", "OnlinePanel"},
        ResultCase{"NoWinnerIsALoss", GameMode::PlAY_WITH_FRIENDS, false, {}, MatchCounters::ClassicLose,
                   "Better Luck", "You Lose", "OnlinePanel"},
        ResultCase{"TournamentLoss", GameMode::TOURNAMENT, true, {"other"}, MatchCounters::QuickLose, "Better Luck!",
                   "You Lose", "TournamentPanel"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ResultScreen, TheOnlinePanelShowsThePrizeOrTheFeeAndTheCounters) {
  for (const bool won : {true, false}) {
    MatchDetails match;
    match.gameMode = GameMode::ONLINE;
    match.isQuickMode = true;
    match.winnersList = std::vector<std::string>{won ? "me" : "rival"};
    match.entryAmount = "10.00";
    match.winnigAmount = "18.00";
    InGameUiFixture f(match);
    f.game->playerPersonalDetails.userId = "me";
    f.game->playerPersonalDetails.userName = "Asha";
    f.game->GetPlayerProgressData().Counter(GameMode::ONLINE, MatchCounters::QuickWin) = 2;
    // The classic wins are there to be ignored: a quick match shows quick counters only. From 2
    // wins and 0 losses, winning gives 3 and 0, losing 2 and 1; a sum with the 9 would stand out.
    f.game->GetPlayerProgressData().Counter(GameMode::ONLINE, MatchCounters::ClassicWin) = 9;
    f.ui->DestroyAllScreen();
    f.app.RunFrame();
    f.ui->ShowWinnerScreen();
    f.app.RunFrame();
    const std::string panel = f.ui->GetScreen(InGameScreens::WinnerScreen)->Path() + "/OnlinePanel";
    // A winner sees the win amount with a plus, a loser the entry amount with a minus.
    EXPECT_EQ(f.TextOf(panel + "/Profile/Coins"), won ? "+18.00" : "-10.00");
    EXPECT_EQ(f.app.Find(panel + "/Profile/Crwon")->ActiveSelf(), won);
    EXPECT_EQ(f.TextOf(panel + "/Profile/Name"), "Asha");
    EXPECT_EQ(f.TextOf(panel + "/Wins/Text"), won ? "3" : "2");
    EXPECT_EQ(f.TextOf(panel + "/Lose/Text"), won ? "0" : "1");
  }
}

// Two winners are given, but there is no seat to take their names from, so all four rows must stay
// hidden.
TEST(ResultScreen, WithoutSeatsTheFinishingRowsStayHidden) {
  MatchDetails match;
  match.winnersList = std::vector<std::string>{"me", "-99"};
  InGameUiFixture f(match);
  f.ui->DestroyAllScreen();
  f.app.RunFrame();
  f.ui->ShowWinnerScreen();
  f.app.RunFrame();
  const std::string rows = f.ui->GetScreen(InGameScreens::WinnerScreen)->Path() + "/OfflinePanel/Rows/Row";
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(f.app.Find(rows + std::to_string(i))->ActiveSelf()) << i;
}

TEST(ResultScreen, ThePracticePanelListsTheFinishersByName) {
  PracticeTable table;
  table.SignIn("me", "Asha");
  MatchDetails match;
  match.numberOfPlayers = 4;
  table.Open(match);
  table.game->matchDetails.winnersList = std::vector<std::string>{"-98", "me", "-97"};
  table.ui->ShowWinnerScreen();
  table.app.RunFrame();
  const std::string rows = table.WinnerScreenPath("OfflinePanel/Rows/Row");
  // Names come from the seats: "-98" is CPU_2, and the user appears as "You" although signed in as
  // Asha. With three finishers at a table of four, Row3 has nobody to show.
  const char* names[] = {"CPU_2", "You", "CPU_3"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(table.TextOf(rows + std::to_string(i) + "/Name"), names[i]) << i;
  EXPECT_FALSE(table.app.Find(rows + "3")->ActiveSelf()) << "the last player is not listed";
  // Finishing second of four is still a loss, as only first place wins.
  EXPECT_EQ(table.TextOf(table.WinnerScreenPath("Result")), "You Lose");
}

}  // namespace
}  // namespace ludo
