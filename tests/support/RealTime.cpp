/*
 * Ties a test app's manual clock to wall time through a hook that runs in each frame, after the
 * network polls and before the world.
 */
#include "support/RealTime.h"

#include <chrono>
#include <thread>

namespace ludo {

void FollowRealTime(TestApp& app) {
  app.skipIdleFrames = false;
  const Micros offset = app.clock.Now();
  app.beforeFrame.push_back([&clock = app.clock, offset, wall = RealClock()] {
    const Micros real = wall.Now() + offset;
    if (clock.Now() > real) {
      std::this_thread::sleep_for(std::chrono::microseconds(clock.Now() - real));
    } else {
      clock.Set(real);
    }
  });
}

}  // namespace ludo
