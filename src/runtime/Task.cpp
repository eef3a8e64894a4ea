/*
 * Links nested coroutines into one chain under a shared root and files what the chain waits for.
 * Awaiting a task makes it the root's leaf, its end hands control back to the parent, and each
 * awaitable passes its wait to Scheduler::SetWait.
 */
#include "runtime/Task.h"

#include <exception>
#include <spdlog/spdlog.h>

#include "runtime/Scheduler.h"

namespace ludo {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
  promise_type& promise = self.promise();
  // After a failure the parent must not continue as if the child had succeeded. The no-op handle
  // returns control to Scheduler::Resume, which destroys the chain; an outermost task, having no
  // continuation, ends the same way.
  if (promise.continuation && promise.root && !promise.root->failed) {
    promise.root->leaf = promise.continuation;
    return promise.continuation;
  }
  return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
  // A task that throws ends its whole chain; the game goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    spdlog::error("task ended by an exception: {}", e.what());
  } catch (...) {
    spdlog::error("task ended by an unknown exception");
  }
  if (root) root->failed = true;
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
  promise_type& child = handle.promise();
  child.root = parent.promise().root;
  child.continuation = parent;
  // Scheduler::Resume continues the leaf, so it must point at the child before the child runs.
  if (child.root) child.root->leaf = handle;
  return handle;
}

namespace {
// Requires a task started on a scheduler or awaited from one, since `root` is null until then.
Scheduler& SchedulerOf(Task::Handle h) { return *h.promise().root->scheduler; }
}  // namespace

void WaitForSeconds::await_suspend(Task::Handle h) const {
  Scheduler& scheduler = SchedulerOf(h);
  TaskWait wait;
  if (seconds <= 0) {
    wait.kind = WaitKind::NextFrame;
  } else {
    wait.kind = WaitKind::Time;
    wait.until = scheduler.Now() + SecondsToMicros(seconds);
  }
  scheduler.SetWait(h.promise().root, h, std::move(wait));
}

void NextFrame::await_suspend(Task::Handle h) const {
  TaskWait wait;
  wait.kind = WaitKind::NextFrame;
  SchedulerOf(h).SetWait(h.promise().root, h, std::move(wait));
}

void WaitForEndOfFrame::await_suspend(Task::Handle h) const {
  TaskWait wait;
  wait.kind = WaitKind::EndOfFrame;
  SchedulerOf(h).SetWait(h.promise().root, h, std::move(wait));
}

void WaitUntil::await_suspend(Task::Handle h) {
  TaskWait wait;
  wait.kind = WaitKind::Until;
  wait.predicate = std::move(predicate);
  SchedulerOf(h).SetWait(h.promise().root, h, std::move(wait));
}

}  // namespace ludo
