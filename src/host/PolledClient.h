#pragma once

#include <poll.h>

#include <algorithm>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Scheduler.h"

namespace ludo {

// What the clients that the main loop polls wait for until their next poll: descriptors to become
// ready, or time to pass. The loop sleeps until one of them (or input) is due instead of polling
// every frame.
struct IoWait {
  std::vector<pollfd> descriptors;
  Micros timeout = Scheduler::NEVER;  // from now; 0 when a client must be polled again at once

  void Watch(int fd, short events) { descriptors.push_back(pollfd{fd, events, 0}); }
  void Within(Micros micros) { timeout = std::min(timeout, std::max<Micros>(micros, 0)); }
};

// A network client driven by the main thread: Poll() does the I/O that is ready without blocking
// and runs the callbacks it completes; AddWaitsTo() says what it waits for until the next Poll().
class PolledClient {
 public:
  // How soon a client that cannot name what it waits for (a name being resolved, a handshake) is
  // polled again: once a frame, as a loop that never sleeps would.
  static constexpr Micros POLL_EVERY_FRAME = 16'667;

  virtual ~PolledClient() = default;
  virtual void Poll() = 0;
  virtual void AddWaitsTo(IoWait& wait) const = 0;
};

}  // namespace ludo
