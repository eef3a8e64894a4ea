#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "host/BeastSocketIoClient.h"
#include "realtime/SocketController.h"
#include "realtime/SocketFixture.h"
#include "support/DevServer.h"

namespace ludo {
namespace {

using nlohmann::json;
using WallClock = std::chrono::steady_clock;

constexpr int BURST = 500;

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

  void Burst(int count) {
    const HttpResponse answer = server.PostJson(
        "/__test/burst", json{{"socketId", controller->SocketId()}, {"event", "rollDiceTimer"}, {"count", count}}.dump());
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

TEST_F(SocketBurstIntegrationTest, BurstIsHandledWholeInOrderAtTheQueuePace) {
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

TEST_F(SocketBurstIntegrationTest, FloodBeyondTheQueueCapIsDroppedAndTheEarliestKept) {
  constexpr int ONE_BURST = 1000;  // the most one burst request sends
  const int bursts = static_cast<int>(SocketController::MAX_QUEUED_RESPONSES) / ONE_BURST + 1;
  for (int i = 0; i < bursts; ++i) Burst(ONE_BURST);
  ASSERT_TRUE(ReceiveUntilQueued(SocketController::MAX_QUEUED_RESPONSES));
  // Let the rest of the flood arrive: it must find the queue full.
  const WallClock::time_point settle = WallClock::now() + std::chrono::milliseconds(500);
  while (WallClock::now() < settle) socket.Poll();
  EXPECT_EQ(controller->InboundCount(), SocketController::MAX_QUEUED_RESPONSES);

  ui.app.RunFor(3 * SocketController::QUEUE_STEP_SECONDS + 0.01);
  ASSERT_EQ(match.calls.size(), 3u);
  for (std::size_t i = 0; i < match.calls.size(); ++i) EXPECT_EQ(match.calls[i].data, "[" + std::to_string(i) + "]");
  EXPECT_EQ(controller->InboundCount(), SocketController::MAX_QUEUED_RESPONSES - 3);
}

}  // namespace
}  // namespace ludo
