/*
 * Plays a practice match to its end in one app, closes it and starts a second app on the same
 * store file. The user, the win counters and the learned table of the computer opponent must all
 * come back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "PracticeTable.h"
#include "engine/AIManager.h"
#include "engine/ActionParameters.h"

namespace ludo {
namespace {

// A store file of its own that is gone again after the test.
struct TempStore {
  // The process id keeps test processes running side by side from sharing a file.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("ludo-restart-" + std::to_string(::getpid()) + ".db");
  // Removed beforehand too, since a leftover file would bring old counters into the first start.
  TempStore() { std::filesystem::remove(path); }
  ~TempStore() { std::filesystem::remove(path); }
};

MatchDetails Practice() {
  MatchDetails match;
  match.gameMode = GameMode::OFFLINE;
  match.numberOfPlayers = 2;
  return match;
}

TEST(Restart, AFinishedPracticeMatchLeavesStatisticsAndLearnedTableForTheNextStart) {
  const TempStore store;
  std::string learned;
  PlayerProgressData::Table counted{};
  {
    // This app lives only in the inner block, so it is fully gone before the second opens the
    // file.
    PracticeTable first(store.path.string());
    first.SignIn("me", "Asha");
    first.Open(Practice());
    ASSERT_NE(first.manager, nullptr);
    // The user is one step from the end: three tokens home and the last on the cell before.
    for (int t = 0; t < 3; ++t) first.Token(0, t).ValidatePos(TokenScript::END_POS);
    // One step short of the end, so that the ONE rolled next brings the last token home.
    first.Token(0, 3).ValidatePos(TokenScript::END_POS - 1);
    first.Seat(0).OnDiceNumberFound(DiceNumber::ONE);
    ASSERT_TRUE(first.app.RunUntil([&first] { return first.ui->IsWinnerScreenOpen(); }, 10));
    first.app.RunFor(0.6);
    learned = first.app.Service<AIManager>()->Parameters().ToJson();
    // Without this check, the comparison at the end would also hold if nothing had been learned or
    // stored.
    ASSERT_NE(learned, ActionParameters::Initial().ToJson()) << "the user's finishing move was learned";
    ASSERT_TRUE(first.app.Tap(first.WinnerScreenPath("Home")));
    ASSERT_TRUE(first.app.RunUntil([&first] { return first.app.Service<InGameManager>() == nullptr; }, 5));
    EXPECT_EQ(first.game->GetSceneName(), GameScenes::MainMenu);
    counted = first.game->playerProgressData.winMatches;
    EXPECT_EQ(first.game->playerProgressData.Counter(GameMode::OFFLINE, MatchCounters::ClassicWin), 1);
  }
  PracticeTable second(store.path.string());
  EXPECT_EQ(second.game->playerPersonalDetails.userId, "me");
  EXPECT_EQ(second.game->playerProgressData.winMatches, counted);
  second.Open(Practice());
  ASSERT_NE(second.app.Service<AIManager>(), nullptr);
  EXPECT_EQ(second.app.Service<AIManager>()->Parameters().ToJson(), learned);
}

}  // namespace
}  // namespace ludo
