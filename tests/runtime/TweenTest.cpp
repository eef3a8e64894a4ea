/*
 * Checks the easing curves by themselves, then tweens that a test app's scheduler advances as
 * simulated time is run. The fixture provides one node; tests start tweens on it, run frames for a
 * number of seconds and compare the node's values with the targets. Completion callbacks, delays,
 * killing and the destruction of the node are covered too. TweenCount is used to see that ended
 * tweens leave the scheduler.
 */
#include <functional>
#include <gtest/gtest.h>

#include "support/TestApp.h"
#include "runtime/Easing.h"
#include "runtime/Image.h"
#include "runtime/Tweens.h"

namespace ludo {
namespace {

TEST(Easing, CurvesStartAtZeroEndAtOneAndBackCurvesLeaveTheRange) {
  // Whatever a curve does in between, it has to meet 0 and 1 at its ends, or a tween would jump
  // when it starts or stops.
  for (Ease ease : {Ease::Linear, Ease::OutBack, Ease::InBack, Ease::OutQuad, Ease::InQuad, Ease::InOutQuad,
                    Ease::OutCubic}) {
    EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-5);
    EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-5);
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "out-back overshoots";
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f) << "in-back pulls back";
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 3.0f), Evaluate(Ease::OutBack, 0.7f, 1.0f)) << "overshoot is a parameter";
  EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f) << "decelerating: ahead of linear at half time";
}

struct TweenTest : ::testing::Test {
  TestApp app;
  Node* node = nullptr;
  void SetUp() override {
    app.RunFrame();
    node = &app.world.SceneRoot().AddChild("Token");
  }
};

TEST_F(TweenTest, MovesOverItsDurationAndCallsCompletionOnce) {
  int completions = 0;
  TweenMove(*node, {100, 50}, 0.22, {.onComplete = [&] { ++completions; }});
  app.RunFor(0.11);
  // 0.11 is half of the 0.22 seconds. The band from 30 to 70 is wide so that the easing curve and
  // the frame steps do not decide the result.
  EXPECT_GT(node->localPosition.x, 30);
  EXPECT_LT(node->localPosition.x, 70);
  // Running far past the end shows that the target is held and that the completion does not fire
  // again.
  app.RunFor(0.5);
  EXPECT_EQ(node->localPosition, (Vec2{100, 50}));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ACompletionMayStartAndFinishOtherTweens) {
  // Each completion starts a burst of tweens (more than the running set can hold in place) and
  // finishes one of them at once; the chain must run to its end with every value where it belongs.
  Node& other = app.world.SceneRoot().AddChild("Other");
  int links = 0;
  // The lambda refers to itself, `links` and `other` by reference, so they must outlive the chain;
  // it ends inside the RunFor below, while they are still in scope.
  std::function<void()> next = [&] {
    // The first three completions each start a burst and the next move, to x = 10, 20 and 30. The
    // fourth only stops the chain, so the node rests at 30.
    if (++links == 4) return;
    // These last 10 seconds, well beyond the one second run, and do not replace one another
    // although they share a node and a property: 3 bursts of 40 leave 120.
    for (int i = 0; i < 40; ++i) TweenAlpha(other, 0.5f, 10.0);
    const TweenId finished = TweenScale(other, {2, 2}, 10.0, {.onComplete = [&] { other.localRotation += 90; }});
    // Passing true finishes the tween instead of dropping it: the scale jumps to {2, 2} and its
    // completion runs at once, nested in the completion being handled. Three bursts turn `other`
    // by 3 * 90 = 270.
    app.world.GetScheduler().KillTween(finished, true);
    TweenMove(*node, {10.0f * static_cast<float>(links), 0}, 0.05, {.onComplete = next});
  };
  TweenMove(*node, {0, 5}, 0.05, {.onComplete = next});
  app.RunFor(1.0);
  EXPECT_EQ(links, 4);
  EXPECT_EQ(node->localPosition, (Vec2{30, 0}));
  EXPECT_EQ(other.localScale, (Vec2{2, 2}));
  EXPECT_EQ(other.localRotation, 270) << "each finished tween completed exactly once";
  EXPECT_EQ(app.world.GetScheduler().TweenCount(), 120u) << "the alpha tweens run on";
}

TEST_F(TweenTest, ScaleRotationAlphaAndFillReachTheirTargets) {
  auto& image = node->Add<Image>();
  image.fillAmount = 1;
  TweenScale(*node, {0, 0}, 0.4, {.ease = Ease::InBack});
  TweenRotate(*node, 360, 0.5);
  // The delay comes on top of the duration, so this one starts at 0.2 and ends at 0.5. The check
  // after 0.1 seconds falls inside the delay.
  TweenAlpha(*node, 0, 0.3, {.delay = 0.2});
  TweenFill(image, 0.25f, 0.3);
  TweenColorAlpha(image, 0.5f, 0.1);
  app.RunFor(0.1);
  EXPECT_EQ(node->alpha, 1.0f) << "a delayed tween waits";
  app.RunFor(1.0);
  EXPECT_EQ(node->localScale, (Vec2{0, 0}));
  EXPECT_EQ(node->localRotation, 360);
  EXPECT_EQ(node->alpha, 0);
  EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(image.color.a, 0.5f);
  EXPECT_EQ(app.world.GetScheduler().TweenCount(), 0u);
}

TEST_F(TweenTest, DestroyingTheNodeEndsItsTweensWithoutCompletion) {
  bool completed = false;
  TweenMove(*node, {100, 0}, 1.0, {.onComplete = [&] { completed = true; }});
  app.RunFor(0.2);
  node->Destroy();
  // Well past the one second the move would have taken, so a completion that was merely late would
  // show up.
  app.RunFor(2.0);
  EXPECT_FALSE(completed);
  EXPECT_EQ(app.world.GetScheduler().TweenCount(), 0u);
}

TEST_F(TweenTest, APunchReturnsToTheStartScale) {
  node->localScale = {1, 1};
  TweenPunchScale(*node, {0.3f, 0.3f}, 0.5);
  // A fifth of the way in, the scale has to be off its start; otherwise a punch that did nothing
  // would pass the final check.
  app.RunFor(0.1);
  EXPECT_NE(node->localScale, (Vec2{1, 1}));
  app.RunFor(1.0);
  EXPECT_NEAR(node->localScale.x, 1.0f, 1e-5);
}

TEST_F(TweenTest, ATweenRunsUntilItEndsOrIsKilled) {
  Scheduler& scheduler = app.world.GetScheduler();
  EXPECT_FALSE(scheduler.IsTweenRunning(0)) << "no tween";
  const TweenId ending = TweenMove(*node, {10, 0}, 0.1);
  const TweenId killed = TweenScale(*node, {2, 2}, 1.0);
  const TweenId finished = TweenAlpha(*node, 0.5f, 1.0);
  EXPECT_TRUE(scheduler.IsTweenRunning(ending));
  // Both forms of KillTween end the tween at once, with no frame in between.
  scheduler.KillTween(killed);
  scheduler.KillTween(finished, true);
  EXPECT_FALSE(scheduler.IsTweenRunning(killed));
  EXPECT_FALSE(scheduler.IsTweenRunning(finished));
  EXPECT_TRUE(scheduler.IsTweenRunning(ending)) << "killing others leaves it running";
  app.RunFor(0.2);
  EXPECT_FALSE(scheduler.IsTweenRunning(ending));
  EXPECT_FALSE(scheduler.IsTweenRunning(finished + 1)) << "an id never handed out";
}

}  // namespace
}  // namespace ludo
