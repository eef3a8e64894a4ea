#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SdlFixture.h"
#include "app/LoopWaiter.h"
#include "app/MainLoop.h"
#include "app/SdlInput.h"
#include "host/BeastSocketIoClient.h"
#include "host/SocketHttpClient.h"
#include "runtime/BehaviourRegistry.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/Resources.h"
#include "runtime/TemplateLibrary.h"
#include "runtime/Tweens.h"
#include "runtime/World.h"
#include "support/NodeProcess.h"

namespace ludo {
namespace {

using namespace std::chrono_literals;
using Source = LoopWaiter::InputSource;
using Woken = LoopWaiter::Woken;

// One frame at 60 Hz, and what a loaded machine may add before a woken thread runs.
constexpr Micros FRAME = MainLoop::FRAME_PERIOD;
constexpr Micros SCHEDULING_SLACK = 150'000;
// A loop that never sleeps would run a frame every FRAME while the tests wait; a sleeping one runs
// none, apart from a few while a connection is being set up.
constexpr std::uint64_t FEW_FRAMES = 5;

std::string SourceName(const testing::TestParamInfo<Source>& info) {
  return info.param == Source::None ? "DriverWithoutInput" : "WaitableDriver";
}

// Runs `action` on another thread after `delay`, joined by the destructor.
class Later {
 public:
  Later(std::chrono::milliseconds delay, std::function<void()> action)
      : thread([delay, action = std::move(action)] {
          std::this_thread::sleep_for(delay);
          action();
        }) {}
  ~Later() { thread.join(); }
  Later(const Later&) = delete;
  Later& operator=(const Later&) = delete;

 private:
  std::thread thread;
};

// A fixture server started once for the suite; its first line of output is its port.
std::string StartFixture(std::unique_ptr<NodeProcess>& process, const std::string& script) {
  process = std::make_unique<NodeProcess>();
  if (!process->Start(std::string(LUDO_SOURCE_DIR) + "/tests/host/fixtures/" + script)) return {};
  const std::optional<std::string> port = process->ReadLine(15s);
  return port ? "http://127.0.0.1:" + *port : std::string();
}

// The window side of the loop without drawing: SDL's queued events go to the world's input as
// the program's own pump hands them over.
class HeadlessScreen final : public MainLoop::Screen {
 public:
  explicit HeadlessScreen(World& w) : world(w) {}
  bool PumpEvents() override {
    const Letterbox box = Letterbox::Fit(World::SCREEN_WIDTH, World::SCREEN_HEIGHT, World::SCREEN_WIDTH, World::SCREEN_HEIGHT);
    SDL_Event event;
    while (SDL_PollEvent(&event)) SdlInput::Feed(event, world.GetInput(), box);
    return true;
  }
  void Present() override {}
  [[nodiscard]] Micros NextRepaintTime() const override { return Scheduler::NEVER; }

 private:
  World& world;
};

// A world on the real clock driven by the real loop and waiter, on SDL's offscreen driver, woken
// either by the waiter's own descriptors or through SDL's wait.
class MainLoopTest : public SdlVideo, public testing::WithParamInterface<Source> {
 protected:
  static void SetUpTestSuite() {
    httpUrl = StartFixture(httpServer, "http_fixture.js");
    socketUrl = StartFixture(socketServer, "socketio_fixture.js");
  }
  static void TearDownTestSuite() {
    httpServer.reset();
    socketServer.reset();
  }

  void SetUp() override {
    SdlVideo::SetUp();
    waiter = std::make_unique<LoopWaiter>(GetParam());
    loop = std::make_unique<MainLoop>(world, screen, *waiter, std::vector<PolledClient*>{&http, &socket});
    ASSERT_TRUE(loop->Step()) << "the first frame runs at once";
  }
  void TearDown() override {
    loop.reset();
    waiter.reset();
    SdlVideo::TearDown();
  }

  // Steps the loop until the predicate holds, for at most `limit`; false on time-out.
  bool RunUntil(const std::function<bool()>& done, Micros limit) {
    const Micros end = clock.Now() + limit;
    while (!done()) {
      if (clock.Now() >= end) return false;
      if (!loop->Step(end)) return false;
    }
    return true;
  }

  // What the loop did while a reply was on its way: when it was handled, how many frames had run
  // before, and whether the frame that shows it ran in the same step.
  struct Handled {
    Micros at = 0;
    std::uint64_t framesBefore = 0;
  };
  void ExpectHandledInTheFirstFrame(const std::optional<Handled>& handled, Micros since, Micros delay,
                                    std::uint64_t framesSince) {
    ASSERT_TRUE(handled.has_value()) << "never handled";
    EXPECT_GE(handled->at - since, delay);
    EXPECT_LT(handled->at - since, delay + FRAME + SCHEDULING_SLACK) << "the loop did not wake for it";
    EXPECT_LE(handled->framesBefore - framesSince, FEW_FRAMES) << "the loop ran frames instead of sleeping";
    EXPECT_EQ(loop->Frames(), handled->framesBefore + 1) << "the frame after the reply runs at once";
  }

  inline static std::unique_ptr<NodeProcess> httpServer;
  inline static std::unique_ptr<NodeProcess> socketServer;
  inline static std::string httpUrl;
  inline static std::string socketUrl;

  RealClock clock;
  TemplateLibrary templates;
  BehaviourRegistry registry;
  Resources resources;
  World world{clock, templates, registry, resources};
  HeadlessScreen screen{world};
  SocketHttpClient http;
  BeastSocketIoClient socket;
  std::unique_ptr<LoopWaiter> waiter;
  std::unique_ptr<MainLoop> loop;
};

TEST_P(MainLoopTest, EachWakeOfTheWaiterIsReportedForWhatItWas) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  const std::vector<pollfd> readable{pollfd{ends[0], POLLIN, 0}};
  const Uint32 userEvent = SDL_RegisterEvents(1);
  struct Case {
    const char* what;
    std::function<void()> cause;  // run on another thread 50 ms into the sleep; none for a time-out
    Woken expected;
  };
  const std::vector<Case> cases{
      {"time-out", nullptr, Woken::Timeout},
      {"a readable descriptor", [&] { ASSERT_EQ(write(ends[1], "x", 1), 1); }, Woken::Io},
      {"an interrupt", [&] { waiter->Interrupt(); }, Woken::Interrupt},
      {"an event pushed from another thread",
       [&] {
         SDL_Event event{};
         event.type = userEvent;
         SDL_PushEvent(&event);
       },
       Woken::Input},
  };
  for (const Case& c : cases) {
    const Micros limit = c.cause ? SecondsToMicros(5) : 80'000;
    const Micros started = clock.Now();
    Woken woken;
    {
      std::optional<Later> cause;
      if (c.cause) cause.emplace(50ms, c.cause);
      woken = waiter->Sleep(limit, readable);
    }
    const Micros slept = clock.Now() - started;
    EXPECT_EQ(woken, c.expected) << c.what;
    if (c.cause) {
      EXPECT_LT(slept, 50'000 + SCHEDULING_SLACK) << c.what;
    } else {
      // SDL counts its time-outs in whole milliseconds from a start it truncates, and its clock is
      // not the test's: a full wait may end up to about two milliseconds early, an early wake far more.
      EXPECT_GE(slept, limit - 2'000) << c.what << ": the waiter woke before its time-out";
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    char byte;
    if (c.expected == Woken::Io) {
      ASSERT_EQ(read(ends[0], &byte, 1), 1);
    }
  }
  close(ends[0]);
  close(ends[1]);
}

TEST_P(MainLoopTest, ATapAfterAnIdlePeriodIsTakenInTheFirstFrame) {
  Node& node = world.SceneRoot().AddChild("Play");
  node.localPosition = {270, 480};
  node.size = {200, 80};
  node.Add<Image>();
  std::optional<Handled> clicked;
  const Subscription taps = node.Add<Button>().onClick.Subscribe([&] { clicked = Handled{clock.Now(), loop->Frames()}; });
  ASSERT_TRUE(loop->Step());

  const std::uint64_t framesBefore = loop->Frames();
  const Micros started = clock.Now();
  Later tap(300ms, [] {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = 270;
      event.button.y = 480;
      SDL_PushEvent(&event);
    }
  });
  ASSERT_TRUE(RunUntil([&] { return clicked.has_value(); }, SecondsToMicros(3)));
  // The press and the release come in one frame, which clicks.
  ExpectHandledInTheFirstFrame(clicked, started, 300'000, framesBefore);
}

TEST_P(MainLoopTest, AnHttpAnswerThatArrivesWhileTheLoopSleepsIsHandledAtOnce) {
  ASSERT_FALSE(httpUrl.empty()) << "the HTTP fixture did not start";
  // A host name is looked up on a thread while the loop sleeps, so its end must wake the loop too.
  const std::string byName = "http://localhost" + httpUrl.substr(httpUrl.rfind(':'));
  for (const std::string& base : {httpUrl, byName}) {
    SCOPED_TRACE(base);
    std::optional<Handled> answered;
    std::string body;
    const std::uint64_t framesBefore = loop->Frames();
    const Micros sent = clock.Now();
    http.Get(base + "/slow?ms=400", 0, [&](const HttpResponse& response) {
      answered = Handled{clock.Now(), loop->Frames()};
      body = response.body;
    });
    ASSERT_TRUE(RunUntil([&] { return answered.has_value(); }, SecondsToMicros(5)));
    EXPECT_EQ(body, "slow answer");
    ExpectHandledInTheFirstFrame(answered, sent, 400'000, framesBefore);
  }
}

TEST_P(MainLoopTest, ASocketEventThatArrivesWhileTheLoopSleepsIsHandledAtOnce) {
  ASSERT_FALSE(socketUrl.empty()) << "the Socket.IO fixture did not start";
  bool connected = false;
  socket.OnConnect([&] { connected = true; });
  socket.Open(socketUrl, {});
  ASSERT_TRUE(RunUntil([&] { return connected; }, SecondsToMicros(5)));
  // Twice, so that the second event comes to a connection that has been idle and written to.
  for (int round = 0; round < 2; ++round) {
    std::optional<Handled> arrived;
    socket.On("later", [&](const std::string&) { arrived = Handled{clock.Now(), loop->Frames()}; });
    const std::uint64_t framesBefore = loop->Frames();
    const Micros sent = clock.Now();
    socket.Emit("later", "400");
    ASSERT_TRUE(RunUntil([&] { return arrived.has_value(); }, SecondsToMicros(5))) << "round " << round;
    ExpectHandledInTheFirstFrame(arrived, sent, 400'000, framesBefore);
  }
  socket.Close();
}

TEST_P(MainLoopTest, FramesFollowTheWorldsWorkAtMostOncePerFramePeriod) {
  Node& node = world.SceneRoot().AddChild("Moving");
  bool moved = false;
  TweenMove(node, {100, 0}, 0.5, {.onComplete = [&] { moved = true; }});
  const std::uint64_t framesBefore = loop->Frames();
  const Micros started = clock.Now();
  ASSERT_TRUE(RunUntil([&] { return moved; }, SecondsToMicros(3)));
  const Micros moving = clock.Now() - started;
  const std::uint64_t movingFrames = loop->Frames() - framesBefore;
  EXPECT_LE(movingFrames, static_cast<std::uint64_t>(moving / (FRAME - 1'000)) + 1) << "frames came faster than 60 a second";
  EXPECT_GE(movingFrames, 10U) << "a running tween wants every frame";

  const std::uint64_t idleBefore = loop->Frames();
  ASSERT_FALSE(RunUntil([] { return false; }, 400'000));
  EXPECT_LE(loop->Frames() - idleBefore, 1U) << "an idle world runs no frames";
}

// A looping animation that steps ten times a second (a glow that pulses) costs ten frames a
// second, not sixty: between its steps the loop sleeps.
TEST_P(MainLoopTest, ALoopingAnimationRunsFramesAtItsOwnRate) {
  Node& glow = world.SceneRoot().AddChild("Glow");
  int steps = 0;
  world.GetScheduler().InvokeRepeating(&glow, 0.1, 0.1, [&] {
    ++steps;
    glow.alpha = steps % 2 == 0 ? 1.0f : 0.5f;
  });
  const std::uint64_t framesBefore = loop->Frames();
  ASSERT_TRUE(RunUntil([&] { return steps >= 10; }, SecondsToMicros(5)));
  EXPECT_LE(loop->Frames() - framesBefore, 12U) << "frames ran between the animation's steps";
  world.GetScheduler().CancelCalls(&glow);
}

INSTANTIATE_TEST_SUITE_P(Sources, MainLoopTest, testing::Values(Source::None, Source::Waitable), SourceName);

}  // namespace
}  // namespace ludo
