#pragma once

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/Clock.h"

union SDL_Event;

namespace ludo {

// Puts the main thread to sleep until input arrives, a descriptor becomes ready, Interrupt() is
// called or a time-out passes. SDL can sleep until input itself only with some video drivers (x11,
// wayland); with the others its wait looks for events every millisecond, which costs more than an
// idle game should. So with a waitable driver a helper thread watches the descriptors and wakes
// SDL's wait with an event; with a driver without input (offscreen, dummy) the main thread sleeps
// on the descriptors itself; any other driver has its input pumped at least once a frame.
class LoopWaiter {
 public:
  enum class InputSource { Waitable, None, Polled };
  enum class Woken { Timeout, Input, Io, Interrupt };

  // The longest sleep between two pumps of a driver whose input must be pumped.
  static constexpr Micros POLLED_INPUT_PERIOD = 16'667;

  [[nodiscard]] static InputSource SourceOf(std::string_view videoDriver);

  // Needs SDL's event subsystem; the waiter must go before SDL stops.
  explicit LoopWaiter(InputSource source);
  ~LoopWaiter();
  LoopWaiter(const LoopWaiter&) = delete;
  LoopWaiter& operator=(const LoopWaiter&) = delete;

  // Sleeps up to `timeout` unless an SDL event is already queued; says what ended the sleep.
  Woken Sleep(Micros timeout, const std::vector<pollfd>& descriptors);

  // Ends the current or the next sleep. Async-signal-safe (it writes one byte to a pipe), so a
  // signal handler may call it through InterruptDescriptor().
  void Interrupt() const;
  [[nodiscard]] int InterruptDescriptor() const { return interruptPipe[1]; }

 private:
  Woken SleepOnDescriptors(Micros timeout, const std::vector<pollfd>& descriptors);
  Woken SleepInSdl(Micros timeout, const std::vector<pollfd>& descriptors);
  void WatchDescriptors();
  static int OnEventQueued(void* self, SDL_Event* event);

  const InputSource source;
  int interruptPipe[2] = {-1, -1};
  int eventPipe[2] = {-1, -1};  // an SDL event was queued while the main thread slept on descriptors
  std::atomic<bool> sleeping{false};
  std::uint32_t wakeEvent = 0;

  // The helper thread of waitable drivers: it polls what the main thread asked for while that
  // sleeps in SDL, and pushes `wakeEvent` once one is ready.
  std::thread watcher;
  int controlPipe[2] = {-1, -1};  // tells the helper that the request changed
  std::mutex mutex;
  std::condition_variable requested;
  std::vector<pollfd> request;
  std::uint64_t requestSerial = 0;
  bool armed = false;
  bool stopping = false;
  Woken fired = Woken::Timeout;
};

}  // namespace ludo
