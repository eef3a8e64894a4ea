#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "runtime/Clock.h"

namespace ludo {

class Scheduler;

// What a suspended task waits for before the scheduler resumes it.
enum class WaitKind : std::uint8_t { None, Time, NextFrame, EndOfFrame, Until };

struct TaskWait {
  WaitKind kind = WaitKind::None;
  Micros until = 0;               // Time: resume at the first frame at or after this time
  std::uint64_t notBeforeFrame = 0;  // never resume in the frame that started the wait
  std::function<bool()> predicate;   // Until
};

// Book-keeping of one task started on the scheduler: the innermost running coroutine (a task may
// await nested tasks) and what it waits for.
struct TaskRoot {
  Scheduler* scheduler = nullptr;
  std::coroutine_handle<> leaf;
  TaskWait wait;
  bool failed = false;
};

// The return type of a resumable task. A task runs eagerly when started on the scheduler, up to
// its first wait; it can also be awaited from another task, which then resumes when it ends.
class [[nodiscard]] Task {
 public:
  struct promise_type {
    TaskRoot* root = nullptr;
    std::coroutine_handle<> continuation;
    bool failed = false;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle(h) {}
  Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  // Awaiting a task from another task runs it as a nested step of the same root.
  bool await_ready() const noexcept { return !handle || handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(handle, {}); }
  [[nodiscard]] bool Valid() const { return static_cast<bool>(handle); }

 private:
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

// Waits the given time; 0 or less waits exactly one frame.
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes after the frame's updates and tweens, before deferred destruction.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the first frame (after the current one) in which the predicate holds. The predicate
// is moved out when the task suspends: GCC 12 can destroy a co_await temporary twice, which is
// harmless only for an empty function.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h);
  void await_resume() const noexcept {}
};

// Identifies a task started on the scheduler; 0 is no task.
struct TaskHandle {
  std::uint64_t id = 0;
  [[nodiscard]] bool Valid() const { return id != 0; }
  friend bool operator==(TaskHandle, TaskHandle) = default;
};

}  // namespace ludo
