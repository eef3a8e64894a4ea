#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Scheduler.h"

namespace ludo {

class LoopWaiter;
class PolledClient;
class World;

// The program's main loop: a frame of the world runs only when something is due (input, an I/O
// event, a scheduled wake of the world, a repaint), at most one per frame period; in between the
// loop sleeps. A loop on a manual clock never sleeps: every step advances the clock by one frame
// period and runs a frame, so scripted runs and benchmarks replay exactly.
class MainLoop {
 public:
  // The window side of the loop, kept behind this interface so that tests drive the loop headless.
  class Screen {
   public:
    virtual ~Screen() = default;
    // Hands every queued event to the world's input; false when the program is asked to end.
    virtual bool PumpEvents() = 0;
    // Draws and presents what changed after a frame.
    virtual void Present() = 0;
    // The earliest time on the world's clock the picture changes by itself (a caret blinks), NEVER
    // when it does not, or a time already past when it must be drawn again (an uncovered window).
    [[nodiscard]] virtual Micros NextRepaintTime() const = 0;
  };

  static constexpr Micros FRAME_PERIOD = 16'667;

  // `manualClock`, when given, is the world's clock and advanced by the loop.
  MainLoop(World& world, Screen& screen, LoopWaiter& waiter, std::vector<PolledClient*> clients,
           ManualClock* manualClock = nullptr);

  // Sleeps until something is due, then runs one frame of the world and presents it; returns
  // without a frame once the world's clock reaches `latest` first. False when the program should end.
  bool Step(Micros latest = Scheduler::NEVER);

  // Frames run so far.
  [[nodiscard]] std::uint64_t Frames() const { return frames; }
  // The shortest time between two frames while the world has work every frame. With a renderer
  // that waits for the display's refresh this is shorter than a refresh, so that pacing never
  // makes a frame miss it.
  void SetFramePeriod(Micros period) { framePeriod = period; }

 private:
  void RunFrame(Micros now);
  [[nodiscard]] Micros NextDueTime() const;

  World& world;
  Screen& screen;
  LoopWaiter& waiter;
  std::vector<PolledClient*> clients;
  ManualClock* manualClock;
  Micros framePeriod = FRAME_PERIOD;
  std::uint64_t frames = 0;
  Micros lastFrame = 0;
  bool ioWoke = false;  // I/O woke the loop: what it delivered is shown by the next frame
};

}  // namespace ludo
