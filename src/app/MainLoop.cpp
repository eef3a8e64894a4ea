#include "app/MainLoop.h"

#include <algorithm>

#include "app/LoopWaiter.h"
#include "host/PolledClient.h"
#include "runtime/World.h"

namespace ludo {

MainLoop::MainLoop(World& w, Screen& s, LoopWaiter& sleeper, std::vector<PolledClient*> polled, ManualClock* manual)
    : world(w), screen(s), waiter(sleeper), clients(std::move(polled)), manualClock(manual) {}

Micros MainLoop::NextDueTime() const {
  // The first frame puts the window's first picture up whatever the world holds.
  if (frames == 0) return 0;
  const Micros wanted = ioWoke ? 0 : std::min(world.NextWakeTime(), screen.NextRepaintTime());
  // Work that wants every frame runs at the frame rate, not as fast as the machine can go.
  return wanted == Scheduler::NEVER ? wanted : std::max(wanted, lastFrame + framePeriod);
}

void MainLoop::RunFrame(Micros now) {
  world.Frame();
  screen.Present();
  lastFrame = now;
  ioWoke = false;
  ++frames;
}

bool MainLoop::Step(Micros latest) {
  for (;;) {
    if (!screen.PumpEvents()) return false;
    for (PolledClient* client : clients) client->Poll();
    if (manualClock) {
      manualClock->Advance(framePeriod);
      RunFrame(manualClock->Now());
      return true;
    }
    const Micros now = world.GetClock().Now();
    const Micros due = NextDueTime();
    if (due <= now) {
      RunFrame(now);
      return true;
    }
    if (now >= latest) return true;

    IoWait io;
    for (PolledClient* client : clients) client->AddWaitsTo(io);
    const Micros untilDue = std::min(due, latest) - now;
    const bool ioFirst = io.timeout < untilDue;
    const LoopWaiter::Woken woken = waiter.Sleep(std::min(untilDue, io.timeout), io.descriptors);
    if (woken == LoopWaiter::Woken::Io || (woken == LoopWaiter::Woken::Timeout && ioFirst)) ioWoke = true;
  }
}

}  // namespace ludo
