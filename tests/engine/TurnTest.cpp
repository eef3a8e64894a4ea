/*
 * Checks whose turn comes next, what earns another roll and how a match ends. Most tests force a
 * face on a seat, let the app's clock run a short while and then read the current seat. A three
 * serves as the useless roll, because with a seat's tokens all in the yard only a six can move
 * one.
 */
#include <gtest/gtest.h>

#include "MatchFixture.h"

namespace ludo {
namespace {

// The seats whose turn it was, in order, while every roll is one nobody can use.
std::vector<int> TurnsWithUselessRolls(MatchFixture& m, int turns) {
  std::vector<int> seats;
  for (int i = 0; i < turns; ++i) {
    // Noted before the roll, since the roll hands the turn on.
    seats.push_back(m.CurrentSeat());
    m.Roll(m.CurrentSeat(), DiceNumber::THREE);
    m.app.RunFor(0.05);
  }
  return seats;
}

TEST(TurnOrder, FollowsTheDirectionOfPlayStartingWithTheLocalUser) {
  struct Case {
    int players;
    std::vector<int> order;
  };
  // Two players take the opposite seats 0 and 2, three leave seat 3 empty, and the last entries
  // show the round starting over.
  for (const Case& c : {Case{4, {0, 3, 2, 1, 0, 3}}, Case{3, {0, 2, 1, 0}}, Case{2, {0, 2, 0, 2}}}) {
    MatchFixture m(GameMode::LOCAL_PLAYER, c.players);
    EXPECT_EQ(TurnsWithUselessRolls(m, static_cast<int>(c.order.size())), c.order) << c.players << " players";
  }
}

TEST(TurnOrder, PracticeSeatsGetIdsAndNamesAndComputerSeatsRollByThemselves) {
  MatchFixture m(GameMode::OFFLINE, 4);
  const auto& players = m.host.match.playerDetails;
  ASSERT_EQ(players.size(), 4u);
  EXPECT_EQ(players[0].userId, "me");
  EXPECT_EQ(players[0].userName, "You");
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(players[static_cast<std::size_t>(i)].userId, std::to_string(i - 100));
    EXPECT_EQ(players[static_cast<std::size_t>(i)].userName, "CPU_" + std::to_string(i));
  }
  EXPECT_EQ(m.Seat(2).playerDetails.boardColor, static_cast<BoardColors>(2)) << "seat s has colour (c + s) mod 4";
  EXPECT_GE(m.host.saves, 1) << "the completed record is stored";
  m.Roll(0, DiceNumber::TWO);
  m.app.RunFor(0.05);
  ASSERT_EQ(m.CurrentSeat(), 3);
  // 0.05 + 0.9 = 0.95 s, just short of the one-second minimum; the 1.2 s below brings it to 2.15
  // s, past the two-second limit.
  m.app.RunFor(0.9);
  EXPECT_TRUE(m.Seat(3).GetDice()->IsDiceRollAvailable()) << "a computer seat waits at least a second";
  m.app.RunFor(1.2);
  EXPECT_FALSE(m.Seat(3).GetDice()->IsDiceRollAvailable()) << "and rolls within two";
}

TEST(TurnOrder, NextSeatSkipsFinishedSeats) {
  MatchFixture m(GameMode::LOCAL_PLAYER, 4);
  auto finish = [&m](int seat) {
    // The tokens are set on the finish directly instead of being played there, and the seat is
    // then told to look for its win.
    for (int t = 0; t < 4; ++t) m.Token(seat, t).ValidatePos(TokenScript::END_POS);
    m.Seat(seat).CheckIfWin();
  };
  finish(3);
  finish(2);
  m.Roll(0, DiceNumber::THREE);
  m.app.RunFor(0.05);
  EXPECT_EQ(m.CurrentSeat(), 1);
  m.Roll(1, DiceNumber::THREE);
  m.app.RunFor(0.05);
  EXPECT_EQ(m.CurrentSeat(), 0);
  finish(1);
  m.Roll(0, DiceNumber::THREE);
  m.app.RunFor(0.05);
  EXPECT_EQ(m.CurrentSeat(), 0) << "the last seat left plays on";
}

TEST(ExtraRoll, OnlyAUsableSixACaptureOrAnArrivalGivesOne) {
  struct Case {
    const char* what;
    std::array<int, 4> positions;
    DiceNumber roll;
    bool playsAgain;
  };
  // In the first case 53 + 6, 55 + 6 and 56 + 6 all pass 57 and the fourth token is already there,
  // so the six is wasted. In the last, 54 + 3 = 57 arrives.
  const Case cases[] = {
      {"unusable six", {53, 55, 56, 57}, DiceNumber::SIX, false},
      {"six in the yard", {0, 0, 0, 0}, DiceNumber::SIX, true},
      {"usable six", {20, 0, 0, 0}, DiceNumber::SIX, true},
      {"plain move", {20, 0, 0, 0}, DiceNumber::TWO, false},
      {"arrival", {54, 0, 0, 0}, DiceNumber::THREE, true},
  };
  for (const Case& c : cases) {
    MatchFixture m(GameMode::LOCAL_PLAYER, 4);
    for (int t = 0; t < 4; ++t) m.Token(0, t).ValidatePos(c.positions[static_cast<std::size_t>(t)]);
    m.Roll(0, c.roll);
    m.Settle();
    EXPECT_EQ(m.CurrentSeat(), c.playsAgain ? 0 : 3) << c.what;
  }
}

TEST(ExtraRoll, TheGeneratorNeverRollsTwoSixesInARow) {
  MatchFixture m(GameMode::LOCAL_PLAYER, 2);
  int sixes = 0;
  DiceNumber previous = DiceNumber::ONE;
  constexpr int ROLLS = 4000;
  for (int i = 0; i < ROLLS; ++i) {
    const DiceNumber n = m.Seat(0).GetDiceNumber();
    ASSERT_FALSE(n == DiceNumber::SIX && previous == DiceNumber::SIX);
    sixes += n == DiceNumber::SIX;
    previous = n;
  }
  // The expected share fits a six with chance 0.3 after another face and 0 after a six: s = 0.3 *
  // (1 - s) gives s = 0.3 / 1.3, about 0.23.
  EXPECT_NEAR(static_cast<double>(sixes) / ROLLS, 0.3 / 1.3, 0.03);
}

TEST(Winners, TheResultComesTwoSecondsAfterAllButOneFinished) {
  MatchFixture m(GameMode::OFFLINE, 3);
  m.manager->OnPlayerWin("me");
  EXPECT_TRUE(m.host.leaveRoomShown) << "a practice player who finished may leave";
  m.manager->OnPlayerWin("me");
  m.app.RunFor(3);
  EXPECT_EQ(m.host.winnerScreens, 0) << "a repeated finisher is listed once";
  // This is the id given to practice player 2 (2 - 100). With it two of the three have finished,
  // and the two-second delay starts.
  m.manager->OnPlayerWin("-98");
  m.app.RunFor(1.9);
  EXPECT_EQ(m.host.winnerScreens, 0);
  m.app.RunFor(0.2);
  EXPECT_EQ(m.host.winnerScreens, 1);
  EXPECT_EQ(*m.host.match.winnersList, (std::vector<std::string>{"me", "-98"}));
}

TEST(Winners, LeavingAPracticeMatchSavesTheLearnedTableAndOpensTheMenuScreen) {
  MatchFixture m(GameMode::OFFLINE, 2);
  // Starting the scene has already stored a table; without this deletion the key check below would
  // pass even if leaving saved nothing.
  m.app.store.DeleteKey(AIManager::AI_DATA_KEY);
  m.manager->LoadMainMenu(5);
  m.app.RunFor(0.1);
  EXPECT_EQ(m.host.menuScreens, std::vector<int>{5});
  EXPECT_TRUE(m.app.store.HasKey(AIManager::AI_DATA_KEY));
  EXPECT_TRUE(m.host.match.tableId.empty());
}

}  // namespace
}  // namespace ludo
