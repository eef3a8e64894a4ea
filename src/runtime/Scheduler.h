#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Easing.h"
#include "runtime/Math.h"
#include "runtime/Task.h"

namespace ludo {

using CallId = std::uint64_t;
using TweenId = std::uint64_t;

// An owner is any object whose tasks, delayed calls and tweens must end with it (a behaviour or a
// node); it is only used as a key and never dereferenced.
using Owner = const void*;

// What a tween drives: the object and the two ends of the change (a single number uses x).
struct TweenTarget {
  void* object = nullptr;
  Vec2 from;
  Vec2 to;
};

struct TweenSpec {
  Owner owner = nullptr;
  double duration = 0;
  double delay = 0;
  Ease ease = Ease::Linear;
  float overshoot = DEFAULT_OVERSHOOT;
  // Called with the eased progress every frame, 1 at the end. A plain function over a target kept
  // in the tween, so that the many short tweens of a match start without allocating.
  void (*apply)(const TweenTarget& target, float progress) = nullptr;
  TweenTarget target;
  std::function<void()> onComplete;
};

// Runs time-driven work of one frame in fixed phases: delayed calls, resumed tasks, (the world's
// updates), tweens, end-of-frame tasks. Time is whole microseconds.
class Scheduler {
 public:
  static constexpr Micros NEVER = std::numeric_limits<Micros>::max();
  static constexpr double MIN_REPEAT_INTERVAL = 0.001;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Frame phases, called by the world in this order.
  void BeginFrame(Micros now);
  void RunDueCalls();
  void ResumeTasks();
  void AdvanceTweens();
  void ResumeEndOfFrame();

  [[nodiscard]] Micros Now() const { return now; }
  [[nodiscard]] double Time() const { return MicrosToSeconds(now); }
  [[nodiscard]] double DeltaTime() const { return MicrosToSeconds(deltaTime); }
  [[nodiscard]] std::uint64_t FrameCount() const { return frame; }

  // Delayed calls run no earlier than the next frame. A repeating call first runs after `delay`,
  // then every `interval` (at least a millisecond); a frame that spans several intervals runs it
  // once for each, so counts over a span of time are exact whatever the frame rate.
  CallId Invoke(Owner owner, double delay, std::function<void()> fn);
  CallId InvokeRepeating(Owner owner, double delay, double interval, std::function<void()> fn);
  void Cancel(CallId id);
  void CancelCalls(Owner owner);
  [[nodiscard]] bool IsInvoking(Owner owner) const;
  [[nodiscard]] bool IsPending(CallId id) const;

  // Tasks run at once up to their first wait.
  TaskHandle StartTask(Owner owner, Task task);
  void StopTask(TaskHandle handle);
  void StopTasks(Owner owner);
  [[nodiscard]] bool IsRunning(TaskHandle handle) const;
  [[nodiscard]] std::size_t TaskCount() const;

  TweenId StartTween(TweenSpec spec);
  void KillTween(TweenId id, bool complete = false);
  void KillTweens(Owner owner);
  [[nodiscard]] bool IsTweening(Owner owner) const;
  // False once the tween has ended, been killed or was never started (id 0).
  [[nodiscard]] bool IsTweenRunning(TweenId id) const;
  [[nodiscard]] std::size_t TweenCount() const;

  // Ends everything the owner started; called when a behaviour or node is destroyed.
  void ReleaseOwner(Owner owner);

  // The earliest time at which anything here has work: the next frame when tasks wait for a frame,
  // a predicate or the end of the frame, or when tweens run; NEVER when idle.
  [[nodiscard]] Micros NextWakeTime() const;

  // Used by the awaitables to file the wait of the task that is suspending.
  void SetWait(TaskRoot* root, std::coroutine_handle<> leaf, TaskWait wait);

 private:
  struct Call;
  struct RunningTask;
  struct RunningTween;

  CallId AddCall(Owner owner, double delay, Micros interval, std::function<void()> fn);
  void Resume(RunningTask& task);
  void DestroyTask(RunningTask& task);
  void CompactTasks();
  void MarkKilled(RunningTween& tween);
  void RetireKilledTweens();

  Micros now = 0;
  Micros deltaTime = 0;
  bool started = false;
  std::uint64_t frame = 0;
  std::uint64_t nextId = 0;
  std::uint64_t nextSequence = 0;

  std::vector<std::unique_ptr<Call>> calls;
  std::vector<std::unique_ptr<RunningTask>> tasks;
  std::size_t finishedTasks = 0;  // finished entries still in `tasks`
  std::vector<RunningTween> tweens;  // in start order, held by value: a frame walks them all
  std::size_t killedTweens = 0;       // killed entries still in `tweens`
  RunningTask* runningTask = nullptr;
  bool inEndOfFrame = false;
};

}  // namespace ludo
