/*
 * Delayed calls, repeating calls and tasks are driven by simulated time, so long spans can be
 * checked exactly. Most tests step a whole app, while one drives a bare scheduler from a manual
 * clock. Calls run in frames once their time has come, ordered by due time and then by creation.
 */
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

#include "support/TestApp.h"

namespace ludo {
namespace {

struct RepeatCase {
  const char* name;
  bool skipIdleFrames;
};

class RepeatingCallTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatingCallTest, EveryPointTwoSecondsFires150TimesIn30Seconds) {
  TestApp app;
  app.skipIdleFrames = GetParam().skipIdleFrames;
  app.RunFrame();
  int calls = 0;
  app.world.GetScheduler().InvokeRepeating(nullptr, 0.2, 0.2, [&] { ++calls; });
  // The last call is due exactly at the end, 150 * 0.2 = 30.0, so an interval that drifted late
  // would lose it.
  app.RunFor(30.0);
  EXPECT_EQ(calls, 150);
}

INSTANTIATE_TEST_SUITE_P(FrameStepping, RepeatingCallTest,
                         ::testing::Values(RepeatCase{"EveryFrame", false}, RepeatCase{"SkippingIdleFrames", true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Scheduler, ALongFrameRunsARepeatingCallOnceForEveryInterval) {
  ManualClock clock;
  Scheduler scheduler;
  // The first frame sets the time from which the delays count.
  scheduler.BeginFrame(clock.Now());
  int calls = 0;
  scheduler.InvokeRepeating(nullptr, 0.2, 0.2, [&] { ++calls; });
  clock.AdvanceSeconds(1.0);
  scheduler.BeginFrame(clock.Now());
  // The calls due at 0.2, 0.4, 0.6, 0.8 and 1.0 all run here.
  scheduler.RunDueCalls();
  EXPECT_EQ(calls, 5);
}

TEST(Scheduler, DueCallsRunInTimeOrderThenCreationOrder) {
  TestApp app;
  app.RunFrame();
  std::vector<int> order;
  auto& scheduler = app.world.GetScheduler();
  scheduler.Invoke(nullptr, 0.5, [&] { order.push_back(3); });
  scheduler.Invoke(nullptr, 0.1, [&] { order.push_back(1); });
  scheduler.Invoke(nullptr, 0.1, [&] { order.push_back(2); });
  app.clock.AdvanceSeconds(1.0);
  // All three calls are overdue in this single frame, so their order comes from the scheduler and
  // not from separate frames.
  app.world.Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Scheduler, CancelledCallsNeverRunEvenWhenCancelledByAnEarlierCallOfTheSameFrame) {
  TestApp app;
  app.RunFrame();
  auto& scheduler = app.world.GetScheduler();
  bool second = false;
  CallId secondId = 0;
  // The id is captured by reference because it is assigned only after this call is created. Both
  // calls are due at 0.1, and the earlier created one runs first.
  scheduler.Invoke(nullptr, 0.1, [&] { scheduler.Cancel(secondId); });
  secondId = scheduler.Invoke(nullptr, 0.1, [&] { second = true; });
  int owned = 0;
  // Only the address matters: it is the owner by which the calls are cancelled together.
  int ownerKey = 0;
  scheduler.InvokeRepeating(&ownerKey, 0.1, 0.1, [&] { ++owned; });
  app.RunFor(0.35);
  scheduler.CancelCalls(&ownerKey);
  app.RunFor(1.0);
  EXPECT_FALSE(second);
  EXPECT_EQ(owned, 3);
  EXPECT_FALSE(scheduler.IsInvoking(&ownerKey));
}

TEST(Scheduler, ACallWithNoDelayWaitsForTheNextFrame) {
  TestApp app;
  app.RunFrame();
  const auto frame = app.world.GetScheduler().FrameCount();
  std::uint64_t ranIn = 0;
  app.world.GetScheduler().Invoke(nullptr, 0, [&] { ranIn = app.world.GetScheduler().FrameCount(); });
  app.RunFrame();
  EXPECT_EQ(ranIn, frame + 1);
}

TEST(Scheduler, ThirtySimulatedSecondsOfCallsAndTasksTakeWellUnderARealSecond) {
  TestApp app;
  app.skipIdleFrames = false;  // the worst case: every one of the 1800 frames runs
  app.RunFrame();
  int chained = 0;
  std::function<void()> next = [&] {
    ++chained;
    // Each call queues its successor, so the chain needs 300 * 0.1 = 30 seconds. The function
    // refers to itself and must outlive the run.
    if (chained < 300) app.world.GetScheduler().Invoke(nullptr, 0.1, next);
  };
  app.world.GetScheduler().Invoke(nullptr, 0.1, next);
  int taskSteps = 0;
  auto ticker = [](int& steps) -> Task {
    for (int i = 0; i < 30; ++i) {
      co_await WaitForSeconds(1.0);
      ++steps;
    }
  };
  app.world.GetScheduler().StartTask(nullptr, ticker(taskSteps));
  const auto start = std::chrono::steady_clock::now();
  // The extra 0.05 seconds leave room for the last link of the chain and the last task step, both
  // due around 30.
  app.RunFor(30.05);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(chained, 300);
  EXPECT_EQ(taskSteps, 30);
  EXPECT_LT(std::chrono::duration<double>(elapsed).count(), 1.0);
}

}  // namespace
}  // namespace ludo
