#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SocketFixture.h"
#include "realtime/SocketBacklog.h"
#include "realtime/SocketController.h"

namespace ludo {
namespace {

constexpr const char* HANDED_OVER = R"([[{"userId":"42","status":"Active","isturn":true}]])";

// A running table of the user's, connected, with nothing waiting to be sent.
struct RunningTable : SocketFixture {
  RunningTable() {
    ServerConnects();
    controller->SetTableId("77");
    controller->SetSocketState(SocketState::Game_Running);
    Flush();
    Socket().ClearCalls();
    match.calls.clear();
  }
  [[nodiscard]] long Asked() { return std::ranges::count(Emitted(), std::string("userReconnect")); }
  // Seconds from now until the match is handed a table report, or -1 when none comes in `limit`.
  double SecondsUntilReport(double limit) {
    const double from = App().Now();
    const bool reported = App().RunUntil(
        [&] {
          return std::ranges::any_of(match.calls, [](const auto& call) { return call.handler == "OnPlayerDataFound"; });
        },
        limit);
    return reported ? App().Now() - from : -1;
  }
};

// Ten thousand countdown ticks in one frame, then the report that hands the user the turn: the
// client follows its table again within its few seconds, not hundreds of seconds later (or never).
TEST(SocketFloodTest, TheTurnHandedOverAfterAFloodIsPlayedWithinSeconds) {
  RunningTable f;
  for (int i = 0; i < 10000; ++i) f.Socket().Deliver("rollDiceTimer", "[" + std::to_string(i) + "]");
  f.Socket().Deliver("playerObject", HANDED_OVER);
  const double seconds = f.SecondsUntilReport(60);
  ASSERT_GE(seconds, 0) << "the turn handed over never reached the match";
  EXPECT_LE(seconds, SocketBacklog::CATCH_UP_SECONDS);
  EXPECT_EQ(f.controller->InboundCount(), 0u);
  // What is shown of the flood fits the few seconds and ends with its newest tick.
  ASSERT_GE(f.match.calls.size(), 2u);
  EXPECT_LE(f.match.calls.size(), SocketBacklog::PACED_EVENTS + 1);
  EXPECT_EQ(f.match.calls[f.match.calls.size() - 2].data, "[9999]");
  EXPECT_EQ(f.Asked(), 0) << "nothing was lost, so nothing is asked";
}

// Events of the table that nothing later stands for are dropped only with a question to the
// server; the player hears of it only when the question fails.
TEST(SocketFloodTest, LostTableEventsAreMadeUpForByTheServersTableState) {
  struct Case {
    const char* what;
    const char* answer;  // nullptr: none
    bool report;         // the table's report follows the answer
    const char* handled;
    bool message;
  };
  const std::vector<Case> cases = {
      {"the table comes back", R"(["Reconnect Success"])", true, "OnPlayerDataFound", false},
      {"the server has no seat for the user", R"(["Reconnect Failed"])", false, "OnLocalPlayerOut", false},
      {"the table is promised but never sent", R"(["Reconnect Success"])", false, nullptr, true},
      {"no answer", nullptr, false, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunningTable f;
    for (int i = 0; i < 100; ++i)
      f.Socket().Deliver("diceResult", R"([{"userId":"7","diceNumber":)" + std::to_string(i % 6 + 1) + "}]");
    f.App().RunFor(0.5);
    ASSERT_EQ(f.Asked(), 1) << "asked once for the whole flood";
    EXPECT_LE(f.controller->InboundCount(), SocketBacklog::PACED_EVENTS);
    if (c.answer) f.Socket().Deliver("userReconnectMsg", c.answer);
    if (c.report) f.Socket().Deliver("playerObject", HANDED_OVER);
    if (c.handled) {
      ASSERT_TRUE(f.App().RunUntil(
          [&] { return !f.match.calls.empty() && f.match.calls.back().handler == c.handled; },
          SocketBacklog::CATCH_UP_SECONDS + 1));
      EXPECT_EQ(f.Asked(), 1) << "the answer's own backlog asks nothing more";
    }
    // The wait ends with the answer's outcome; only a missing answer or report tells the player.
    f.App().RunFor(SocketController::TABLE_SILENCE_SECONDS + 1);
    EXPECT_EQ(f.ui.ui->IsScreenActive(InGameScreens::Message), c.message);
    if (c.message) {
      EXPECT_EQ(f.ui.TextOf(f.ui.Path(InGameScreens::Message, "Desc")), "Server not reachable");
      EXPECT_EQ(f.Asked(), 1);
    }
  }
}

}  // namespace
}  // namespace ludo
