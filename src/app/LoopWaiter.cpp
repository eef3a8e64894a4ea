#include "app/LoopWaiter.h"

#include <SDL.h>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <climits>
#include <ctime>

namespace ludo {

namespace {

void MakePipe(int ends[2]) {
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
    spdlog::error("the main loop's wake pipe could not be made; it will not sleep");
    ends[0] = ends[1] = -1;
  }
}

void ClosePipe(int ends[2]) {
  for (int i = 0; i < 2; ++i)
    if (ends[i] >= 0) close(ends[i]);
}

void Poke(int fd) {
  const char byte = 1;
  if (fd >= 0) [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
}

void Drain(int fd) {
  char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

// NEVER (or any time-out past what a timespec holds comfortably) sleeps without a limit.
timespec* ToTimespec(Micros timeout, timespec& storage) {
  if (timeout >= static_cast<Micros>(INT_MAX) * 1'000'000) return nullptr;
  storage.tv_sec = static_cast<time_t>(timeout / 1'000'000);
  storage.tv_nsec = static_cast<long>(timeout % 1'000'000) * 1000;
  return &storage;
}

bool Ready(const pollfd& p) { return p.revents != 0; }
}  // namespace

LoopWaiter::InputSource LoopWaiter::SourceOf(std::string_view videoDriver) {
  // The drivers whose events SDL 2 can wait for in the kernel, woken by SDL_PushEvent.
  for (std::string_view waitable : {"x11", "wayland", "windows", "cocoa"})
    if (videoDriver == waitable) return InputSource::Waitable;
  if (videoDriver == "offscreen" || videoDriver == "dummy") return InputSource::None;
  return InputSource::Polled;
}

LoopWaiter::LoopWaiter(InputSource inputSource) : source(inputSource) {
  MakePipe(interruptPipe);
  if (source == InputSource::Waitable) {
    MakePipe(controlPipe);
    wakeEvent = SDL_RegisterEvents(1);
    watcher = std::thread([this] { WatchDescriptors(); });
  } else {
    // Events pushed from other threads (SDL's own, or a test's) must end a sleep on descriptors.
    MakePipe(eventPipe);
    SDL_AddEventWatch(&LoopWaiter::OnEventQueued, this);
  }
}

LoopWaiter::~LoopWaiter() {
  if (watcher.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    requested.notify_one();
    Poke(controlPipe[1]);
    watcher.join();
  } else {
    SDL_DelEventWatch(&LoopWaiter::OnEventQueued, this);
  }
  ClosePipe(interruptPipe);
  ClosePipe(controlPipe);
  ClosePipe(eventPipe);
}

int LoopWaiter::OnEventQueued(void* self, SDL_Event*) {
  auto* waiter = static_cast<LoopWaiter*>(self);
  if (waiter->sleeping.load()) Poke(waiter->eventPipe[1]);
  return 1;
}

void LoopWaiter::Interrupt() const { Poke(interruptPipe[1]); }

LoopWaiter::Woken LoopWaiter::Sleep(Micros timeout, const std::vector<pollfd>& descriptors) {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return Woken::Input;
  timeout = std::max<Micros>(timeout, 0);
  if (source == InputSource::Waitable) return SleepInSdl(timeout, descriptors);
  return SleepOnDescriptors(timeout, descriptors);
}

LoopWaiter::Woken LoopWaiter::SleepOnDescriptors(Micros timeout, const std::vector<pollfd>& descriptors) {
  // A driver whose input must be pumped ends its sleep as if input had come, so that it is pumped.
  const bool capped = source == InputSource::Polled && timeout > POLLED_INPUT_PERIOD;
  if (capped) timeout = POLLED_INPUT_PERIOD;
  std::vector<pollfd> watched = descriptors;
  watched.push_back(pollfd{interruptPipe[0], POLLIN, 0});
  watched.push_back(pollfd{eventPipe[0], POLLIN, 0});
  sleeping = true;
  // An event queued after the check in Sleep() but before `sleeping` was set poked nobody.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
    sleeping = false;
    return Woken::Input;
  }
  timespec storage{};
  const int ready = ppoll(watched.data(), watched.size(), ToTimespec(timeout, storage), nullptr);
  sleeping = false;
  const pollfd& interrupt = watched[watched.size() - 2];
  const pollfd& event = watched.back();
  if (Ready(event)) {
    Drain(event.fd);
    // SDL tells its watchers of an event just before it queues it; the pump that follows this
    // wake must find it there.
    for (int i = 0; i < 100 && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); ++i) usleep(10);
  }
  if (ready <= 0) return capped ? Woken::Input : Woken::Timeout;
  if (Ready(interrupt)) {
    Drain(interrupt.fd);
    return Woken::Interrupt;
  }
  for (std::size_t i = 0; i < descriptors.size(); ++i)
    if (Ready(watched[i])) return Woken::Io;
  return Woken::Input;
}

LoopWaiter::Woken LoopWaiter::SleepInSdl(Micros timeout, const std::vector<pollfd>& descriptors) {
  {
    const std::lock_guard<std::mutex> lock(mutex);
    request = descriptors;
    armed = true;
    fired = Woken::Timeout;
    ++requestSerial;
  }
  requested.notify_one();
  const Micros millis = (timeout + 999) / 1000;
  const int sdlTimeout = millis >= INT_MAX ? -1 : static_cast<int>(millis);
  const int gotEvent = SDL_WaitEventTimeout(nullptr, sdlTimeout);
  Woken woken = gotEvent == 1 ? Woken::Input : Woken::Timeout;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!armed && fired != Woken::Timeout) woken = fired;
    armed = false;
    ++requestSerial;
  }
  // The helper may still be polling this sleep's descriptors; it must let them go.
  Poke(controlPipe[1]);
  return woken;
}

void LoopWaiter::WatchDescriptors() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    requested.wait(lock, [this] { return stopping || armed; });
    if (stopping) return;
    const std::uint64_t serial = requestSerial;
    std::vector<pollfd> watched = request;
    watched.push_back(pollfd{interruptPipe[0], POLLIN, 0});
    watched.push_back(pollfd{controlPipe[0], POLLIN, 0});
    lock.unlock();
    const int ready = ppoll(watched.data(), watched.size(), nullptr, nullptr);
    lock.lock();
    if (Ready(watched.back())) Drain(watched.back().fd);
    if (ready <= 0 || !armed || serial != requestSerial) continue;
    const pollfd& interrupt = watched[watched.size() - 2];
    bool io = false;
    for (std::size_t i = 0; i + 2 < watched.size(); ++i) io = io || Ready(watched[i]);
    if (Ready(interrupt)) {
      Drain(interrupt.fd);
      fired = Woken::Interrupt;
    } else if (io) {
      fired = Woken::Io;
    } else {
      continue;  // only the control pipe: the request changed
    }
    armed = false;
    SDL_Event wake{};
    wake.type = wakeEvent;
    SDL_PushEvent(&wake);
  }
}

}  // namespace ludo
