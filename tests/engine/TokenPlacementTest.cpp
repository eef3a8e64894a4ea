#include <gtest/gtest.h>

#include <cmath>

#include "MatchFixture.h"

namespace ludo {
namespace {

// A placement glides (and scales) over 0.2 s. Sending a token where it already stands, or where it
// is already going, must leave the running glide alone; any other target starts a new one.
struct Placement {
  const char* name;
  Vec2 firstOffset;   // from where the token stands; {0, 0} sends it where it is
  double between;     // time before the second placement
  Vec2 secondOffset;
  double after;       // time from the second placement to the check
  Vec2 expectedOffset;
};

TEST(TokenPlacement, KeepsAGlideThatAlreadyEndsAtTheTarget) {
  const Placement cases[] = {
      // 0.13 s after the repeat the first glide has ended; a restarted one would be 17 units short.
      {"same target while gliding", {100, 0}, 0.1, {100, 0}, 0.13, {100, 0}},
      {"new target while gliding", {100, 0}, 0.1, {0, 100}, 0.5, {0, 100}},
      {"back to where it started", {100, 0}, 0.1, {0, 0}, 0.5, {0, 0}},
      {"same target after arriving", {100, 0}, 0.5, {100, 0}, 0.0, {100, 0}},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    MatchFixture m;
    TokenScript& token = m.Token(0, 0);
    Node& node = token.GetNode();
    const Vec2 home = node.WorldPosition();
    token.SetPos(home + c.firstOffset);
    m.app.RunFor(c.between);
    token.SetPos(home + c.secondOffset);
    m.app.RunFor(c.after);
    EXPECT_LT((node.WorldPosition() - (home + c.expectedOffset)).Length(), 0.01f);
  }
}

TEST(TokenPlacement, APlacementWhereTheTokenStandsStartsNoTween) {
  MatchFixture m;
  TokenScript& token = m.Token(1, 2);
  Node& node = token.GetNode();
  const Scheduler& scheduler = m.app.world.GetScheduler();
  ASSERT_FALSE(scheduler.IsTweening(&node));
  ASSERT_EQ(node.localScale, (Vec2{1, 1}));
  token.SetPos(node.WorldPosition());
  token.SetScale(1);
  EXPECT_FALSE(scheduler.IsTweening(&node)) << "nothing to animate, so frames may go idle";
  token.SetScale(0.9f);
  EXPECT_TRUE(scheduler.IsTweening(&node));
}

TEST(TokenPlacement, KeepsAScaleTweenThatAlreadyEndsAtTheTarget) {
  struct ScaleCase {
    const char* name;
    float second;
    bool endedEarly;  // reached 0.13 s after the second call, the first tween's end
  };
  const ScaleCase cases[] = {
      // 0.13 s after the repeat the first tween has ended; a restarted one would overshoot still.
      {"same scale while scaling", 0.5f, true},
      {"new scale while scaling", 1.5f, false},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    MatchFixture m;
    TokenScript& token = m.Token(2, 1);
    Node& node = token.GetNode();
    token.SetScale(0.5f);
    m.app.RunFor(0.1);
    token.SetScale(c.second);
    m.app.RunFor(0.13);
    EXPECT_EQ(std::abs(node.localScale.x - c.second) < 1e-4f, c.endedEarly);
    m.app.RunFor(0.5);
    EXPECT_NEAR(node.localScale.x, c.second, 1e-4f);
  }
}

}  // namespace
}  // namespace ludo
