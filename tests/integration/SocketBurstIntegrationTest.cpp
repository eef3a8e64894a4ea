#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "host/BeastSocketIoClient.h"
#include "realtime/SocketBacklog.h"
#include "realtime/SocketController.h"
#include "realtime/SocketFixture.h"
#include "support/DevServer.h"

namespace ludo {
namespace {

using nlohmann::json;
using WallClock = std::chrono::steady_clock;

// The longest burst still shown event by event, and a flood far beyond it.
constexpr int BURST = static_cast<int>(SocketBacklog::PACED_EVENTS);
constexpr int ONE_BURST = 1000;  // the most one burst request sends
constexpr int FLOOD = 10 * ONE_BURST;

// The socket controller of a friends' table (which sends no join request of its own) on the real
// client, connected to the devserver, on the manual clock.
class SocketBurstIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << server.Error();
    TestApp& app = ui.app;
    app.config = server.Config();
    app.skipIdleFrames = false;
    app.world.Services().Provide<SocketIoClient>(socket);
    app.beforeFrame.push_back([this] { socket.Poll(); });
    match.app = &app;
    app.world.Services().Provide<MatchEventHandler>(match);
    controller = &app.world.SceneRoot().AddChild("SocketController").Add<SocketController>();
    ASSERT_TRUE(RealWait([&] {
      ui.app.RunFrame();
      return !controller->SocketId().empty();
    })) << "no connection to the game server";
    match.calls.clear();
  }

  // Polls in real time (the connection lives there) until the predicate holds; false after 10 s.
  static bool RealWait(const std::function<bool()>& predicate) {
    const WallClock::time_point end = WallClock::now() + std::chrono::seconds(10);
    while (!predicate()) {
      if (WallClock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void Burst(int count, const char* event = "rollDiceTimer") {
    const HttpResponse answer = server.PostJson(
        "/__test/burst", json{{"socketId", controller->SocketId()}, {"event", event}, {"count", count}}.dump());
    ASSERT_TRUE(answer.Ok()) << answer.body;
  }

  // Receives without letting client time pass, so that the whole burst waits in the queue.
  bool ReceiveUntilQueued(std::size_t count) {
    return RealWait([&] {
      socket.Poll();
      return controller->InboundCount() >= count;
    });
  }

  // The client and the recording match outlive the scene, whose controller uses both to the end.
  DevServer server;
  BeastSocketIoClient socket;
  RecordingMatch match;
  InGameUiFixture ui{RoomMatch(GameMode::PlAY_WITH_FRIENDS)};
  SocketController* controller = nullptr;
};

TEST_F(SocketBurstIntegrationTest, ABurstWithinAFewSecondsIsHandledWholeInOrderAtTheQueuePace) {
  Burst(BURST);
  ASSERT_TRUE(ReceiveUntilQueued(BURST)) << controller->InboundCount() << " of " << BURST << " arrived";

  const double start = ui.app.Now();
  ASSERT_TRUE(ui.app.RunUntil([&] { return match.calls.size() >= BURST; }, BURST * 0.3));
  EXPECT_EQ(controller->InboundCount(), 0u) << "nothing stays queued once handled";
  ASSERT_EQ(match.calls.size(), static_cast<std::size_t>(BURST));
  for (int i = 0; i < BURST; ++i) {
    const auto& call = match.calls[static_cast<std::size_t>(i)];
    ASSERT_EQ(call.handler, "OnPlayerTurnCountDownFound") << i;
    ASSERT_EQ(call.data, "[" + std::to_string(i) + "]") << "in the order sent";
    if (i > 0) {
      const double gap = call.time - match.calls[static_cast<std::size_t>(i) - 1].time;
      ASSERT_NEAR(gap, SocketController::QUEUE_STEP_SECONDS, TestApp::FRAME_SECONDS) << "event " << i;
    }
  }
  const double spent = match.calls.back().time - start;
  EXPECT_NEAR(spent, BURST * SocketController::QUEUE_STEP_SECONDS, 2 * SocketController::QUEUE_STEP_SECONDS);
  RecordProperty("burst_client_seconds", std::to_string(spent));
}

// Ten thousand ticks at once: what waits never grows past the few seconds, and it ends with the
// newest tick, so the client is following its table again within seconds.
TEST_F(SocketBurstIntegrationTest, AFloodIsCaughtUpWithWithinSeconds) {
  // The room timer is handled as it arrives; sent last, it shows that the whole flood has come.
  bool floodIn = false;
  socket.On("roomRoundWaiting", [&floodIn](const std::string&) { floodIn = true; });
  for (int i = 0; i < FLOOD / ONE_BURST; ++i) Burst(ONE_BURST);
  Burst(1, "roomRoundWaiting");
  ASSERT_TRUE(RealWait([&] {
    socket.Poll();
    return floodIn;
  }));
  EXPECT_LE(controller->InboundCount(), SocketBacklog::PACED_EVENTS);

  const double start = ui.app.Now();
  ASSERT_TRUE(ui.app.RunUntil([&] { return controller->InboundCount() == 0 && !match.calls.empty(); }, 60));
  const double spent = ui.app.Now() - start;
  EXPECT_LE(spent, SocketBacklog::CATCH_UP_SECONDS + SocketController::QUEUE_STEP_SECONDS);
  EXPECT_EQ(match.calls.back().data, "[" + std::to_string(ONE_BURST - 1) + "]") << "the newest tick is shown last";
  RecordProperty("flood_catch_up_client_seconds", std::to_string(spent));
  std::printf("%d events caught up with in %.1f s of client time\n", FLOOD, spent);
}

}  // namespace
}  // namespace ludo
