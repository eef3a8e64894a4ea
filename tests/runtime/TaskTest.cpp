/*
 * Coroutine tasks are started on a behaviour or directly on the scheduler and then stepped with
 * simulated frames. A task runs at once up to its first wait, and later frames resume it when that
 * wait is over. Stopping it, destroying its owner or an exception ends it without disturbing other
 * tasks. The fixture provides an active node with a recording behaviour, and its log is declared
 * before the app so that it lives longer.
 */
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

#include "support/TestApp.h"
#include "runtime/Behaviour.h"

namespace ludo {
namespace {

// Sets a flag when destroyed, to show that a task's locals go with the task.
struct LocalProbe {
  bool* destroyed;
  ~LocalProbe() { *destroyed = true; }
};

struct Recorder : Behaviour {
  std::vector<std::string>* log = nullptr;
  // The label is taken by value because the coroutine goes on after the caller's argument is gone.
  Task Waits(double seconds, std::string label) {
    co_await WaitForSeconds(seconds);
    log->push_back(label);
  }
  Task KeepsALocal(bool* localDestroyed, bool* resumed) {
    // The probe lives in the coroutine's frame, so its destructor shows when that frame is
    // destroyed.
    LocalProbe probe{localDestroyed};
    co_await WaitForSeconds(1.0);
    *resumed = true;
  }
};

struct TaskTest : ::testing::Test {
  std::vector<std::string> log;
  TestApp app;
  Recorder* recorder = nullptr;
  void SetUp() override {
    // Run one frame first, so that the tests start from a running world.
    app.RunFrame();
    Node& node = app.world.SceneRoot().AddChild("Holder");
    recorder = &node.Add<Recorder>();
    recorder->log = &log;
  }
};

TEST_F(TaskTest, WaitZeroSecondsResumesOnTheNextFrameNotTheSameOne) {
  auto& scheduler = app.world.GetScheduler();
  std::vector<std::uint64_t> frames;
  auto task = [](Scheduler* s, std::vector<std::uint64_t>* out) -> Task {
    out->push_back(s->FrameCount());
    // A wait of zero still gives up the current frame, just as NextFrame does, so each of the two
    // waits moves the count by one.
    co_await WaitForSeconds(0);
    out->push_back(s->FrameCount());
    co_await NextFrame();
    out->push_back(s->FrameCount());
  };
  const auto startFrame = scheduler.FrameCount();
  scheduler.StartTask(nullptr, task(&scheduler, &frames));
  ASSERT_EQ(frames.size(), 1u);  // a task runs at once up to its first wait
  app.RunFrame();
  app.RunFrame();
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{startFrame, startFrame + 1, startFrame + 2}));
}

TEST_F(TaskTest, ATaskOfADestroyedNodeNeverResumesAndItsLocalsAreDestroyed) {
  bool localDestroyed = false;
  bool resumed = false;
  recorder->StartTask(recorder->KeepsALocal(&localDestroyed, &resumed));
  app.RunFor(0.5);
  EXPECT_FALSE(localDestroyed);
  recorder->GetNode().Destroy();
  // The recorder goes with its node in this frame, so the pointer to it must not be used
  // afterwards.
  app.RunFrame();
  EXPECT_TRUE(localDestroyed);
  app.RunFor(2.0);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(app.world.GetScheduler().TaskCount(), 0u);
}

TEST_F(TaskTest, AStoppedTaskNeverResumesAndOthersGoOn) {
  TaskHandle first = recorder->StartTask(recorder->Waits(1.0, "first"));
  recorder->StartTask(recorder->Waits(1.0, "second"));
  recorder->StopTask(first);
  // Stopping also clears the caller's handle.
  EXPECT_FALSE(first.Valid());
  app.RunFor(2.0);
  EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

TEST_F(TaskTest, ATaskCanStopItselfAndTheStopTakesEffectAtItsNextWait) {
  auto selfStopping = [](Behaviour* owner, TaskHandle* self, std::vector<std::string>* out) -> Task {
    out->push_back("before");
    // This wait is needed before the handle is read: the first part runs inside StartTask, before
    // its result has been assigned.
    co_await NextFrame();
    // A running coroutine cannot be cut off in the middle, so the next line still executes and the
    // task ends at the wait after it.
    owner->GetScheduler().StopTask(*self);
    out->push_back("after stop");
    co_await NextFrame();
    out->push_back("never");
  };
  TaskHandle handle;
  handle = recorder->StartTask(selfStopping(recorder, &handle, &log));
  app.RunFor(0.2);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after stop"}));
}

TEST_F(TaskTest, NestedTasksRunInOrderAndTheirWaitsAddUp) {
  auto inner = [](std::vector<std::string>* out) -> Task {
    out->push_back("inner start");
    co_await WaitForSeconds(1.0);
    out->push_back("inner end");
  };
  // The inner lambda is a capture and stays in the outer lambda object, which therefore has to
  // outlive the task.
  auto outer = [inner](Scheduler* s, std::vector<std::string>* out) -> Task {
    co_await inner(out);
    // Adding 0.5 before the cast rounds to the nearest second, so a resume slightly after 1.0
    // still reads as 1.
    out->push_back("outer at " + std::to_string(static_cast<int>(s->Time() + 0.5)));
  };
  app.world.GetScheduler().StartTask(nullptr, outer(&app.world.GetScheduler(), &log));
  app.RunFor(2.0);
  EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "outer at 1"}));
}

TEST_F(TaskTest, WaitUntilAndEndOfFrameResumeWhenTheirConditionHolds) {
  bool gate = false;
  auto task = [](bool* g, std::vector<std::string>* out) -> Task {
    co_await WaitUntil{[g] { return *g; }};
    out->push_back("gate open");
    co_await WaitForEndOfFrame{};
    out->push_back("end of frame");
  };
  app.world.GetScheduler().StartTask(nullptr, task(&gate, &log));
  app.RunFor(1.0);
  EXPECT_TRUE(log.empty());
  gate = true;
  // One frame is enough for both lines: the condition is checked during the frame, and the second
  // wait ends at the close of that same frame.
  app.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"gate open", "end of frame"}));
}

TEST_F(TaskTest, ATaskThatThrowsEndsAloneWithoutTakingTheGameDown) {
  auto throwing = []() -> Task {
    co_await NextFrame();
    throw std::runtime_error("bad server data");
  };
  app.world.GetScheduler().StartTask(nullptr, throwing());
  recorder->StartTask(recorder->Waits(0.5, "survivor"));
  // The exception is thrown in the first frame, well before the survivor's wait of 0.5 seconds is
  // over.
  app.RunFor(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"survivor"}));
  EXPECT_EQ(app.world.GetScheduler().TaskCount(), 0u);
}

TEST_F(TaskTest, TasksDoNotStartOnAnInactiveObject) {
  recorder->GetNode().SetActive(false);
  TaskHandle handle = recorder->StartTask(recorder->Waits(0.1, "never"));
  app.RunFor(1.0);
  // Starting is refused on an inactive node, which the caller can tell from the invalid handle.
  EXPECT_FALSE(handle.Valid());
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace ludo
