/*
 * Opens the result screen of an online match with a fixed answer from the dice check, and compares
 * the dice line with what that answer calls for. The two layouts and three answers give six runs,
 * each on a table of its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PracticeTable.h"
#include "contracts/MatchDiceCheck.h"
#include "ingame_screens/MatchResult.h"

namespace ludo {
namespace {

// Answers with whatever the test puts in; left empty, it means that there are no server dice to
// check.
struct FixedDiceCheck : MatchDiceCheck {
  [[nodiscard]] std::optional<DiceCheck> CheckDice() const override { return check; }
  std::optional<DiceCheck> check;
};

// Both result layouts carry the dice line: the count of verified rolls, the warning, or nothing
// when the devices rolled.
TEST(ResultDiceCheck, TheResultSaysWhetherTheServersDiceWereVerified) {
  struct Case {
    const char* what;
    std::optional<DiceCheck> check;
    bool shown;
    const char* text;
  };
  const Case cases[] = {
      {"every roll verified", DiceCheck{true, 57}, true, "All 57 rolls verified"},
      {"a roll not verified", DiceCheck{false, 0}, true, "Warning: the dice could not be verified"},
      {"device dice", std::nullopt, false, ""},
  };
  for (const char* layout : {"WinnerScreen", "WinnerScreenRanking"}) {
    for (const Case& c : cases) {
      PracticeTable table;
      // The ranking layout takes the place of the usual one under the same name, so the screen
      // manager opens it without knowing the difference. This has to happen before the screen is
      // shown.
      if (std::string(layout) != "WinnerScreen") table.app.templates.Add("WinnerScreen", R"({"template": "WinnerScreenRanking"})");
      table.SignIn("me", "Asha");
      MatchDetails match;
      match.gameMode = GameMode::ONLINE;
      match.numberOfPlayers = 2;
      match.playerDetails = {PlayerDetails{.userId = "me", .userName = "Asha"},
                             PlayerDetails{.userId = "-1", .userName = "Kabir", .isBot = true}};
      table.Open(match);
      FixedDiceCheck dice;
      dice.check = c.check;
      // Provided before the winner screen opens, so the answer is there when the result is filled
      // in.
      table.app.world.Services().Provide<MatchDiceCheck>(dice);
      table.game->matchDetails.winnersList = std::vector<std::string>{"me"};
      table.ui->ShowWinnerScreen();
      table.app.RunFrame();
      ASSERT_TRUE(table.ui->IsWinnerScreenOpen()) << layout << ", " << c.what;
      Node* line = table.app.Find(table.WinnerScreenPath(MatchResult::DICE_CHECK));
      // The line must exist in every case; with device dice it is switched off, not left out.
      ASSERT_NE(line, nullptr) << layout;
      EXPECT_EQ(line->ActiveSelf(), c.shown) << layout << ", " << c.what;
      EXPECT_EQ(table.TextOf(line->Path()), c.text) << layout << ", " << c.what;
      // The check is declared after the table and so is destroyed before it; withdrawing it keeps
      // the services from holding on to a dead object.
      table.app.world.Services().Withdraw<MatchDiceCheck>(dice);
    }
  }
}

}  // namespace
}  // namespace ludo
