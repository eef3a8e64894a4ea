/*
 * Keeps lists of delayed calls, coroutine tasks and tweens, and moves each forward in its own
 * phase against the clock and frame number that BeginFrame sets. Callbacks and tasks may call back
 * into the scheduler in mid-phase, so entries are flagged as cancelled, finished or killed and
 * erased only once the walk is over. New calls and tweens start no earlier than the next frame,
 * while a new task runs to its first wait inside StartTask.
 */
#include "runtime/Scheduler.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace ludo {

struct Scheduler::Call {
  CallId id = 0;
  Owner owner = nullptr;
  Micros due = 0;
  Micros interval = 0;  // 0 for a one-shot call
  std::uint64_t sequence = 0;
  std::uint64_t notBeforeFrame = 0;
  std::function<void()> fn;
  bool cancelled = false;
};

// Held by pointer because the coroutine's promise keeps the address of `root`, which must not move
// when the task list grows.
struct Scheduler::RunningTask {
  std::uint64_t id = 0;
  Owner owner = nullptr;
  Task::Handle handle;
  TaskRoot root;
  bool stopRequested = false;
  bool finished = false;
};

struct Scheduler::RunningTween {
  TweenId id = 0;
  TweenSpec spec;
  Micros delay = 0;
  Micros duration = 0;
  Micros elapsed = 0;
  std::uint64_t startFrame = 0;
  bool killed = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (auto& task : tasks) DestroyTask(*task);
}

void Scheduler::BeginFrame(Micros time) {
  // The first frame has no earlier one to measure from, so its delta is 0. A clock that steps back
  // also gives 0: with `now` at 5000, a time of 4000 leaves it at 5000.
  deltaTime = started ? std::max<Micros>(0, time - now) : 0;
  now = std::max(now, time);
  started = true;
  ++frame;
}

// ---- delayed calls ----

CallId Scheduler::Invoke(Owner owner, double delay, std::function<void()> fn) {
  return AddCall(owner, delay, 0, std::move(fn));
}

CallId Scheduler::InvokeRepeating(Owner owner, double delay, double interval, std::function<void()> fn) {
  // AddCall takes an interval of 0 to mean a one-shot call, so a repeating call must not reach it
  // with one. The floor also bounds how often one long frame can run the call.
  if (interval < MIN_REPEAT_INTERVAL) {
    spdlog::warn("repeating call with interval {} s runs every {} s instead", interval, MIN_REPEAT_INTERVAL);
    interval = MIN_REPEAT_INTERVAL;
  }
  return AddCall(owner, delay, SecondsToMicros(interval), std::move(fn));
}

CallId Scheduler::AddCall(Owner owner, double delay, Micros interval, std::function<void()> fn) {
  auto call = std::make_unique<Call>();
  call->id = ++nextId;
  call->owner = owner;
  call->due = now + std::max<Micros>(0, SecondsToMicros(delay));
  call->interval = interval;
  call->sequence = ++nextSequence;
  // Holding a new call back a frame lets the loop in RunDueCalls end even when a callback with no
  // delay keeps adding itself again.
  call->notBeforeFrame = frame + 1;
  call->fn = std::move(fn);
  CallId id = call->id;
  calls.push_back(std::move(call));
  return id;
}

void Scheduler::Cancel(CallId id) {
  // Only flags the call, since this may run inside that call's own function, which must not be
  // destroyed while it executes.
  for (auto& call : calls)
    if (call->id == id) call->cancelled = true;
}

void Scheduler::CancelCalls(Owner owner) {
  for (auto& call : calls)
    if (call->owner == owner) call->cancelled = true;
}

bool Scheduler::IsInvoking(Owner owner) const {
  return std::any_of(calls.begin(), calls.end(),
                     [owner](const auto& c) { return c->owner == owner && !c->cancelled; });
}

bool Scheduler::IsPending(CallId id) const {
  return std::any_of(calls.begin(), calls.end(), [id](const auto& c) { return c->id == id && !c->cancelled; });
}

// Runs the call with the earliest due time, ties going to the one added first, then searches again
// because its callback may have added or cancelled others. A 10 ms repeating call first due at 10
// ms, met by a frame at 35 ms, runs for 10, 20 and 30 and is left due at 40.
void Scheduler::RunDueCalls() {
  for (;;) {
    Call* next = nullptr;
    for (auto& call : calls) {
      if (call->cancelled || call->due > now || call->notBeforeFrame > frame) continue;
      if (!next || call->due < next->due || (call->due == next->due && call->sequence < next->sequence))
        next = call.get();
    }
    if (!next) break;
    // The next due time builds on the last one rather than on `now`, so late frames cause no
    // drift. A one-shot call is flagged before it runs, so it no longer counts as pending inside
    // its own callback.
    if (next->interval > 0) {
      next->due += next->interval;
    } else {
      next->cancelled = true;
    }
    next->fn();
  }
  std::erase_if(calls, [](const auto& c) { return c->cancelled; });
}

// ---- tasks ----

TaskHandle Scheduler::StartTask(Owner owner, Task task) {
  Task::Handle handle = task.Release();
  if (!handle) return {};
  auto running = std::make_unique<RunningTask>();
  running->id = ++nextId;
  running->owner = owner;
  running->handle = handle;
  running->root.scheduler = this;
  running->root.leaf = handle;
  // Must be set before the first resume, because the awaitables reach the scheduler through the
  // promise's root.
  handle.promise().root = &running->root;
  RunningTask& ref = *running;
  tasks.push_back(std::move(running));
  Resume(ref);
  return TaskHandle{ref.id};
}

void Scheduler::SetWait(TaskRoot* root, std::coroutine_handle<> leaf, TaskWait wait) {
  root->leaf = leaf;
  // An end-of-frame wait taken during updates resumes in this frame; every other wait resumes in a
  // later frame, so that "wait 0 seconds" really lets a frame pass.
  TaskWait& filed = root->wait;
  filed.kind = wait.kind;
  filed.until = wait.until;
  filed.notBeforeFrame = wait.kind == WaitKind::EndOfFrame && !inEndOfFrame ? frame : frame + 1;
  // Most waits carry no predicate; moving an empty function every frame is measurable.
  if (wait.predicate || filed.predicate) filed.predicate = std::move(wait.predicate);
}

// Continues the innermost coroutine and returns once the chain suspends or ends. The previous
// running task is restored because a task may start another from its own body. A failed task is
// destroyed although its outer coroutines are not done, as nothing will resume them.
void Scheduler::Resume(RunningTask& task) {
  RunningTask* previous = runningTask;
  runningTask = &task;
  task.root.wait.kind = WaitKind::None;
  task.root.leaf.resume();
  runningTask = previous;
  if (task.handle.done() || task.root.failed || task.stopRequested) DestroyTask(task);
}

// Leaves the entry in the list, which callers may be walking. The flag and the emptied handle come
// before the destroy, so a local's destructor that stops the same task again finds nothing left to
// do.
void Scheduler::DestroyTask(RunningTask& task) {
  if (!task.finished) ++finishedTasks;
  task.finished = true;
  if (task.handle) {
    // Destroying the root frame destroys the nested tasks it awaits, and every local with them.
    Task::Handle handle = std::exchange(task.handle, {});
    handle.destroy();
  }
}

void Scheduler::StopTask(TaskHandle handle) {
  for (auto& task : tasks) {
    if (task->id != handle.id || task->finished) continue;
    // A task stopping itself is only flagged, because its frame cannot be freed while its code
    // runs; Resume frees it at the next suspension.
    if (task.get() == runningTask) {
      task->stopRequested = true;
    } else {
      DestroyTask(*task);
    }
  }
}

void Scheduler::StopTasks(Owner owner) {
  for (auto& task : tasks) {
    if (task->owner != owner || task->finished) continue;
    if (task.get() == runningTask) {
      task->stopRequested = true;
    } else {
      DestroyTask(*task);
    }
  }
}

bool Scheduler::IsRunning(TaskHandle handle) const {
  return std::any_of(tasks.begin(), tasks.end(), [handle](const auto& t) {
    return t->id == handle.id && !t->finished && !t->stopRequested;
  });
}

std::size_t Scheduler::TaskCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks.begin(), tasks.end(), [](const auto& t) { return !t->finished && !t->stopRequested; }));
}

static bool IsDue(const TaskWait& wait, Micros now, std::uint64_t frame) {
  if (frame < wait.notBeforeFrame) return false;
  switch (wait.kind) {
    case WaitKind::Time:
      return now >= wait.until;
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Until:
      return !wait.predicate || wait.predicate();
    case WaitKind::EndOfFrame:
    case WaitKind::None:
      return false;
  }
  return false;
}

void Scheduler::ResumeTasks() {
  // The count is fixed and the list is indexed, since a resumed task may append others and move
  // the storage. Those have already run to their first wait.
  const std::size_t count = tasks.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningTask& task = *tasks[i];
    if (task.finished || task.stopRequested) continue;
    if (IsDue(task.root.wait, now, frame)) Resume(task);
  }
  CompactTasks();
}

void Scheduler::ResumeEndOfFrame() {
  inEndOfFrame = true;
  const std::size_t count = tasks.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningTask& task = *tasks[i];
    if (task.finished || task.stopRequested) continue;
    if (task.root.wait.kind == WaitKind::EndOfFrame && task.root.wait.notBeforeFrame <= frame) Resume(task);
  }
  inEndOfFrame = false;
  CompactTasks();
}

void Scheduler::CompactTasks() {
  // While a task runs, Resume still holds a reference to its entry, so nothing may be erased.
  if (runningTask || finishedTasks == 0) return;
  std::erase_if(tasks, [](const auto& t) { return t->finished; });
  finishedTasks = 0;
}

// ---- tweens ----

TweenId Scheduler::StartTween(TweenSpec spec) {
  RunningTween& tween = tweens.emplace_back();
  tween.id = ++nextId;
  tween.delay = SecondsToMicros(spec.delay);
  tween.duration = SecondsToMicros(spec.duration);
  tween.spec = std::move(spec);
  tween.startFrame = frame;
  return tween.id;
}

// Callers check `killed` first: counting one tween twice would make TweenCount subtract too much.
void Scheduler::MarkKilled(RunningTween& tween) {
  tween.killed = true;
  ++killedTweens;
}

void Scheduler::KillTween(TweenId id, bool complete) {
  for (RunningTween& tween : tweens) {
    if (tween.id != id || tween.killed) continue;
    MarkKilled(tween);
    if (!complete) return;
    if (tween.spec.apply) tween.spec.apply(tween.spec.target, Evaluate(tween.spec.ease, 1.0f, tween.spec.overshoot));
    // The callback may start tweens, which can move this one.
    if (std::function<void()> done = std::move(tween.spec.onComplete)) done();
    return;
  }
}

void Scheduler::KillTweens(Owner owner) {
  for (RunningTween& tween : tweens)
    if (tween.spec.owner == owner && !tween.killed) MarkKilled(tween);
}

bool Scheduler::IsTweening(Owner owner) const {
  return std::any_of(tweens.begin(), tweens.end(),
                     [owner](const RunningTween& t) { return t.spec.owner == owner && !t.killed; });
}

bool Scheduler::IsTweenRunning(TweenId id) const {
  return id != 0 && std::any_of(tweens.begin(), tweens.end(), [id](const RunningTween& t) { return t.id == id && !t.killed; });
}

std::size_t Scheduler::TweenCount() const { return tweens.size() - killedTweens; }

void Scheduler::AdvanceTweens() {
  const std::size_t count = tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningTween& tween = tweens[i];
    // A tween starts moving in the frame after the one that created it.
    if (tween.killed || tween.startFrame >= frame) continue;
    tween.elapsed += deltaTime;
    const Micros delay = tween.delay;
    if (tween.elapsed < delay) continue;
    const Micros duration = tween.duration;
    // `elapsed` includes the delay: with 0.2 s of delay and 0.5 s of duration, 0.45 s elapsed
    // gives 0.5. A duration of 0 jumps to 1 without dividing.
    const float t = duration <= 0 ? 1.0f
                                  : static_cast<float>(std::min<double>(
                                        1.0, static_cast<double>(tween.elapsed - delay) / static_cast<double>(duration)));
    if (tween.spec.apply) tween.spec.apply(tween.spec.target, Evaluate(tween.spec.ease, t, tween.spec.overshoot));
    if (t >= 1.0f) {
      MarkKilled(tween);
      // The callback may start tweens, which can move this one.
      if (std::function<void()> done = std::move(tween.spec.onComplete)) done();
    }
  }
  RetireKilledTweens();
}

void Scheduler::RetireKilledTweens() {
  if (killedTweens == 0) return;
  std::erase_if(tweens, [](const RunningTween& t) { return t.killed; });
  killedTweens = 0;
}

// Null is a key like any other here, so passing it ends everything started without an owner.
void Scheduler::ReleaseOwner(Owner owner) {
  CancelCalls(owner);
  StopTasks(owner);
  KillTweens(owner);
}

Micros Scheduler::NextWakeTime() const {
  Micros next = NEVER;
  const Micros nextFrame = now + 1;
  for (const auto& call : calls) {
    if (call->cancelled) continue;
    // A call added with no delay at `now` 1000 is due at 1000 but held for the next frame, so it
    // reports 1001.
    next = std::min(next, std::max(call->due, call->notBeforeFrame > frame ? nextFrame : call->due));
  }
  for (const auto& task : tasks) {
    if (task->finished || task->stopRequested) continue;
    const TaskWait& wait = task->root.wait;
    if (wait.kind == WaitKind::Time) {
      next = std::min(next, std::max(wait.until, nextFrame));
    } else if (wait.kind != WaitKind::None) {
      next = std::min(next, nextFrame);
    }
  }
  if (TweenCount() > 0) next = std::min(next, nextFrame);
  return next;
}

}  // namespace ludo
