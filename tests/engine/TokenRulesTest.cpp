/*
 * Checks the board rules by placing tokens directly, rolling a chosen face and reading the board
 * once the movement has settled. ValidatePos takes a position counted along the token's own path,
 * while captures depend on cells that all seats share, so the tests convert between the two: seat
 * 3's path starts 13 cells on, seat 2's 26 and seat 1's 39. The later tests cover the seat panel,
 * who may roll a die, the computer opponent's learned table, and the geometry of paths and
 * layouts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "MatchFixture.h"
#include "engine/ActionParameters.h"
#include "engine/ActionStates.h"
#include "runtime/Image.h"

namespace ludo {
namespace {

// Global position 20 is no safe cell; these local positions put a seat's token there.
constexpr int LOCAL_AT_20[4] = {20, 33, 46, 7};

bool Near(Vec2 a, Vec2 b) { return (a - b).Length() < 0.01f; }

int LitSplashDots(const Node& node) {
  int lit = node.Name() == "SplashDot" && node.ActiveInHierarchy() ? 1 : 0;
  for (const auto& child : node.Children()) lit += LitSplashDots(*child);
  return lit;
}

TEST(Capture, DependsOnHowManyOpposingTokensShareTheCell) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> opponents;  // seat, token
    std::vector<std::pair<int, int>> captured;
  };
  const Case cases[] = {
      {"one", {{3, 0}}, {{3, 0}}},
      {"two of one seat", {{3, 0}, {3, 1}}, {}},
      {"two of two seats", {{3, 0}, {2, 0}}, {}},
      {"three: the first found", {{3, 0}, {2, 0}, {1, 0}}, {{1, 0}}},
      {"four: all", {{3, 0}, {3, 1}, {2, 0}, {1, 0}}, {{3, 0}, {3, 1}, {2, 0}, {1, 0}}},
  };
  // In the case of three, seat 1's token is taken although it is placed last, so the order of
  // placing does not decide which one is found first.
  for (const Case& c : cases) {
    MatchFixture m(GameMode::LOCAL_PLAYER, 4);
    // The same global cell has a different local number for each seat: seat 2 stands at 46, and 46
    // + 26 - 52 = 20.
    for (auto [seat, token] : c.opponents) m.Token(seat, token).ValidatePos(LOCAL_AT_20[seat]);
    m.Token(0, 0).ValidatePos(17);
    m.Roll(0, DiceNumber::THREE);
    m.Settle();
    EXPECT_EQ(m.Token(0, 0).GetCurrentPos(), 20) << c.what;
    for (auto [seat, token] : c.opponents) {
      const bool captured = std::find(c.captured.begin(), c.captured.end(), std::pair{seat, token}) != c.captured.end();
      EXPECT_EQ(m.Token(seat, token).GetCurrentPos(), captured ? 0 : LOCAL_AT_20[seat]) << c.what;
      if (captured) {
        EXPECT_TRUE(Near(m.Token(seat, token).GetNode().WorldPosition(), m.Token(seat, token).GetInitialPos())) << c.what;
      }
    }
    // A three gives no extra roll of its own, so staying on seat 0 can only come from the capture;
    // otherwise play goes from 0 to 3.
    EXPECT_EQ(m.CurrentSeat(), c.captured.empty() ? 3 : 0) << c.what << ": a capture gives another roll";
  }
}

TEST(Capture, NeverOnASafeCell) {
  MatchFixture m(GameMode::LOCAL_PLAYER, 4);
  m.Token(3, 0).ValidatePos(9);  // global 22, safe
  m.Token(0, 0).ValidatePos(19);
  m.Roll(0, DiceNumber::THREE);
  m.Settle();
  EXPECT_EQ(m.Token(0, 0).GetCurrentPos(), 22);
  EXPECT_EQ(m.Token(3, 0).GetCurrentPos(), 9);
  // Both stand on one cell and are fanned out with the two-token layout.
  ASSERT_EQ(m.manager->LastGrouping().size(), 1u);
  EXPECT_EQ(m.manager->LastGrouping()[0].tokens.size(), 2u);
  EXPECT_NE(m.Token(0, 0).GetNode().WorldPosition(), m.Token(3, 0).GetNode().WorldPosition());
}

TEST(Capture, InATimedGameTheCapturedTokenWaitsOnItsStartCell) {
  MatchFixture m(GameMode::LOCAL_PLAYER, 4, false, true);
  TokenScript& victim = m.Token(3, 0);
  victim.ValidatePos(LOCAL_AT_20[3]);
  m.Token(0, 0).ValidatePos(17);
  m.Roll(0, DiceNumber::THREE);
  m.Settle();
  ASSERT_EQ(victim.GetCurrentPos(), 0);
  EXPECT_TRUE(Near(victim.GetNode().WorldPosition(), m.Seat(3).GetWayPoint()[0].pos));
  EXPECT_TRUE(victim.CheckMovableToken(DiceNumber::ONE)) << "it counts as out of the yard";
  m.Token(0, 0).ValidatePos(30);  // a plain move ends seat 0's turn
  m.Roll(0, DiceNumber::ONE);
  m.Settle();
  ASSERT_EQ(m.CurrentSeat(), 3);
  m.Roll(3, DiceNumber::FOUR);
  m.Settle();
  EXPECT_EQ(victim.GetCurrentPos(), 1) << "any number takes it exactly one step";
}

TEST(Movement, TheFinishIsReachedOnlyExactlyAndTheYardOnlyWithASix) {
  struct Case {
    int pos;
    DiceNumber roll;
    bool movable;
    int endsAt;
  };
  // The finish is position 57: 51 + 6 and 53 + 4 hit it exactly, while 52 + 6 and 53 + 5 both make
  // 58, overshoot, and leave the token where it is.
  const Case cases[] = {
      {0, DiceNumber::FIVE, false, 0}, {0, DiceNumber::SIX, true, 1},   {51, DiceNumber::SIX, true, 57},
      {52, DiceNumber::SIX, false, 52}, {53, DiceNumber::FOUR, true, 57}, {53, DiceNumber::FIVE, false, 53},
  };
  for (const Case& c : cases) {
    MatchFixture m(GameMode::LOCAL_PLAYER, 2);
    m.Token(0, 0).ValidatePos(c.pos);
    EXPECT_EQ(m.Token(0, 0).CheckMovableToken(c.roll), c.movable) << c.pos << " with face " << FaceValue(c.roll);
    m.Roll(0, c.roll);
    // With yard tokens marked too, the player picks this one.
    if (m.Token(0, 0).IsActive()) m.Token(0, 0).OnClickOnToken(false);
    m.Settle();
    EXPECT_EQ(m.Token(0, 0).GetCurrentPos(), c.endsAt) << c.pos << " with face " << FaceValue(c.roll);
  }
}

TEST(Movement, TheDotsAlongAPathGoOutBehindTheToken) {
  MatchFixture m(GameMode::LOCAL_PLAYER, 2);
  m.Token(0, 0).ValidatePos(17);
  m.Roll(0, DiceNumber::FIVE);
  // This moment has to fall within the walk; after too long a wait the dots would already be out.
  m.app.RunFor(0.5);
  EXPECT_GT(LitSplashDots(m.app.world.SceneRoot()), 0) << "the walk lights the cells it passes";
  m.Settle();
  m.app.RunFor(1);
  EXPECT_EQ(LitSplashDots(m.app.world.SceneRoot()), 0);
}

TEST(Movement, AQuickVariantTokenCirclesUntilItsLaneOpens) {
  MatchFixture m(GameMode::LOCAL_PLAYER, 2, true);
  PlayerScript& seat = m.Seat(0);
  ASSERT_TRUE(seat.IsQuick());
  EXPECT_TRUE(seat.GetGate()->ActiveSelf()) << "the lane starts closed";
  TokenScript& token = m.Token(0, 0);
  token.ValidatePos(49);
  m.Roll(0, DiceNumber::FIVE);
  m.Settle();
  // The five steps are 50, 51, 52, 1 and 2; with an open lane the token would have gone on to 54.
  EXPECT_EQ(token.GetCurrentPos(), 2) << "49 -> 52, round to the start cell, then on";
  // Path indexes start at 0 but positions on the path start at 1, so position 2 is index 1.
  EXPECT_TRUE(Near(token.GetNode().WorldPosition(), seat.GetWayPoint()[1].pos));
  seat.SetIsOneKill(true);
  EXPECT_FALSE(seat.GetGate()->ActiveSelf());
  EXPECT_EQ(seat.GetWayPoint().size(), 57u) << "an open lane means the normal path";
}

TEST(Seat, CountdownAndLivesShowOnThePanel) {
  MatchFixture m(GameMode::ONLINE, 2);
  // Two players sit opposite each other, on seats 0 and 2, which is why the second one's lives are
  // read from seat 2 below.
  m.host.match.playerDetails = {PlayerDetails{.userId = "me"}, PlayerDetails{.userId = "them"}};
  m.manager->Init(m.host.match);
  struct Case {
    float seconds;
    float fill;
    bool dieShown;
  };
  // The expected fills follow (seconds - 1) / 19, held at 0 below one second: 2 gives 1/19 and 20
  // gives 1.
  for (const Case c : {Case{0.5f, 0, false}, Case{2, 1.0f / 19, false}, Case{20, 1, true}}) {
    PlayerScript& seat = m.Seat(0);
    seat.GetDice()->ToggleDice(true, true);
    seat.ShowRemainingTime(c.seconds);
    EXPECT_FLOAT_EQ(seat.GetTimerBar()->fillAmount, c.fill) << c.seconds;
    EXPECT_EQ(seat.GetDice()->IsDiceRollAvailable(), c.dieShown) << c.seconds;
  }
  m.Seat(2).UpdateLife(0);
  for (Image* icon : m.Seat(2).GetLifeImages()) EXPECT_EQ(icon->spriteName, "InGame/LifeEmpty");
}

TEST(Dice, OnlyTheProgramRollsAnotherPlayersDie) {
  MatchFixture m(GameMode::OFFLINE, 2);
  DiceScript& theirs = *m.Seat(2).GetDice();
  // The two flags are shown and rollable. Even with both set, seat 2's die refuses the call, while
  // the same call works on seat 0's die, so the refusal depends on whose die it is.
  theirs.ToggleDice(true, true);
  theirs.OnClickOnDice(false, false, DiceNumber::ONE);
  EXPECT_FALSE(theirs.IsDiceAnimationRunning());
  DiceScript& mine = *m.Seat(0).GetDice();
  mine.ToggleDice(true, false);
  mine.OnClickOnDice(false, false, DiceNumber::ONE);
  EXPECT_FALSE(mine.IsDiceAnimationRunning()) << "shown but not rollable";
  mine.ToggleDice(true, true);
  mine.OnClickOnDice(false, false, DiceNumber::ONE);
  EXPECT_TRUE(mine.IsDiceAnimationRunning());
  mine.ToggleDice(false, false);
  m.app.RunFrame();
  m.app.RunFrame();
  EXPECT_FALSE(mine.IsDiceAnimationRunning()) << "a hidden die skips its frames and delivers at once";
}

TEST(ComputerOpponent, StartsFromTheInitialTableAndMendsABrokenOne) {
  // Eighteen numbers, read as nine pairs, one pair to an action.
  const std::string initial = "{\"actions\":[10,10,10,10,10,10,8,10,8,10,5,10,1,10,7,10,5,10]}";
  EXPECT_EQ(ActionParameters::Initial().ToJson(), initial);
  {
    MatchFixture first(GameMode::OFFLINE, 2);
    EXPECT_EQ(first.app.store.GetString(AIManager::AI_DATA_KEY), initial) << "the first scene start writes the table";
  }
  // The last two tables have the right count of 18 and fail only by a string or a negative number,
  // so length alone is not enough for a table to be accepted.
  for (const char* stored : {"", "not json", "{\"actions\":[1,2,3]}", "{\"actions\":[1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,\"x\"]}",
                             "{\"actions\":[1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,-1]}"}) {
    MatchFixture m(GameMode::OFFLINE, 2);
    // Starting the scene has already written a good table, so the broken one is stored afterwards
    // and the load is called by hand.
    m.app.store.SetString(AIManager::AI_DATA_KEY, stored);
    AIManager& ai = *m.app.Service<AIManager>();
    ai.GetActionParamters();
    EXPECT_EQ(ai.Parameters().ToJson(), initial) << stored;
    EXPECT_EQ(m.app.store.GetString(AIManager::AI_DATA_KEY), initial) << stored << " is written back mended";
  }
  MatchFixture m(GameMode::OFFLINE, 2);
  const std::string learned = "{\"actions\":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18]}";
  m.app.store.SetString(AIManager::AI_DATA_KEY, learned);
  AIManager& ai = *m.app.Service<AIManager>();
  ai.GetActionParamters();
  EXPECT_EQ(ai.Parameters().ToJson(), learned);
}

TEST(ComputerOpponent, LearnsWhatTheUserTookAndWhatWasOffered) {
  MatchFixture m(GameMode::OFFLINE, 2);
  AIManager& ai = *m.app.Service<AIManager>();
  // Seat 0's token 0 could capture seat 2's token four cells ahead; the user moves another one.
  m.Token(2, 0).ValidatePos(50);  // global 24
  m.Token(0, 0).ValidatePos(20);
  m.Token(0, 1).ValidatePos(30);
  // Nothing moves between the rounds, so each of the five offers the same capture and adds the
  // same amounts.
  for (int i = 0; i < 5; ++i) {
    const MovableTokensData data = ai.GetTokenStats(m.Seat(0), DiceNumber::FOUR);
    ASSERT_EQ(data.movableTokens[static_cast<std::size_t>(ActionStates::Kill)].size(), 1u);
    ai.LearnPlayerAction(data, m.Token(0, 1));
  }
  const auto& kill = ai.Parameters().actions[static_cast<std::size_t>(ActionStates::Kill)];
  // The first number of a pair counts how often the user took the action, the second how often it
  // was offered. The capture was offered and passed over five times, so 10 stays 10 and the other
  // becomes 10 + 5 = 15.
  EXPECT_EQ(kill[0], 10);
  EXPECT_EQ(kill[1], 15);
  const auto& movables = ai.Parameters().actions[static_cast<std::size_t>(ActionStates::Movables)];
  EXPECT_EQ(movables[0], 5 + 5) << "the moved token was movable every time";
  EXPECT_EQ(movables[1], 10 + 5);
}

TEST(ComputerOpponent, ClassifiesDangerSafetyAndIgnoresProtectedTargets) {
  MatchFixture m(GameMode::OFFLINE, 2);
  AIManager& ai = *m.app.Service<AIManager>();
  m.Token(0, 0).ValidatePos(51);  // global 51
  m.Token(2, 0).ValidatePos(22);  // global 48, three behind, and itself on a safe cell
  m.Token(2, 1).ValidatePos(24);  // global 50, one behind
  const MovableTokensData data = ai.GetTokenStats(m.Seat(0), DiceNumber::TWO);
  auto count = [&data](ActionStates s) { return data.movableTokens[static_cast<std::size_t>(s)].size(); };
  EXPECT_EQ(count(ActionStates::InDangerOnWinningPos), 1u) << "the token on the safe cell does not threaten";
  EXPECT_EQ(count(ActionStates::InDangerOnNormalPos), 1u);
  EXPECT_EQ(count(ActionStates::WinningTokenToSafe), 1u);
  m.Token(0, 1).ValidatePos(45);  // global 45, three cells before the protected token at 48
  EXPECT_EQ(ai.GetTokenStats(m.Seat(0), DiceNumber::THREE).movableTokens[static_cast<std::size_t>(ActionStates::Kill)].size(), 0u);
  // Tokens 0, 1 and 3 are now on the path, which leaves token 2 as the only one a six can bring
  // out.
  m.Token(0, 3).ValidatePos(30);
  const MovableTokensData six = ai.GetTokenStats(m.Seat(0), DiceNumber::SIX);
  EXPECT_EQ(ai.GetBestTokenToMove(six, m.Seat(0), DiceNumber::SIX), &m.Token(0, 2)) << "with the initial table a six opens";
}

TEST(Board, PathsRunThroughNeighbouringCellsAndLayoutsKeepTokensApart) {
  MatchFixture m(GameMode::LOCAL_PLAYER, 4);
  // 520 / 15 is about 34.7. The step limit of 1.5 cells is then 52, which admits a diagonal step
  // of about 49 but not a skipped cell at about 69.
  const float cell = 520.0f / 15;
  for (int s = 0; s < 4; ++s) {
    const std::vector<WayPoint>& path = m.Seat(s).GetWayPoint();
    ASSERT_EQ(path.size(), 57u);
    for (std::size_t i = 1; i < path.size(); ++i)
      EXPECT_LE((path[i].pos - path[i - 1].pos).Length(), cell * 1.5f) << "seat " << s << " cell " << i;
    ASSERT_NE(path[0].splash_dot, nullptr);
  }
  EXPECT_EQ(m.Seat(3).GetWayPoint()[0].pos, m.Seat(0).GetWayPoint()[13].pos) << "seat 3 starts 13 cells on";
  Node& holder = m.app.world.SceneRoot().AddChild("LayoutHolder");
  for (const char* name : {"HorizontalLayout", "VerticalLayout"}) {
    Node* layouts = m.app.world.Instantiate(name, holder);
    ASSERT_NE(layouts, nullptr);
    // Four seats of four tokens can put at most 16 on one cell, and child n - 1 is the layout for
    // n of them.
    ASSERT_EQ(layouts->ChildCount(), 16u);
    for (std::size_t n = 1; n <= 16; ++n) {
      const Node& layout = *layouts->Child(n - 1);
      ASSERT_EQ(layout.ChildCount(), n);
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
          // Two squares are clear of each other as soon as they are apart on one axis, so the
          // larger of the two distances counts.
          const float apart = std::max(std::abs(layout.Child(i)->localPosition.x - layout.Child(j)->localPosition.x),
                                       std::abs(layout.Child(i)->localPosition.y - layout.Child(j)->localPosition.y));
          // A token counts as 30 wide at scale 1, so at scale 0.5 the centres need 15 between
          // them; the 0.01 absorbs rounding.
          EXPECT_GE(apart + 0.01f, 30 * layout.Child(i)->localScale.x) << name << " size " << n << ": tokens overlap";
        }
    }
  }
}

}  // namespace
}  // namespace ludo
