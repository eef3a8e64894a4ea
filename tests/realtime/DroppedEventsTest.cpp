#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "realtime/SocketBacklog.h"
#include "realtime/SocketController.h"
#include "SocketFixture.h"
#include "support/LogCapture.h"

namespace ludo {
namespace {

// A connected controller whose queue holds, in one frame, as many gifts as it shows event by event:
// gifts are never replaced by a later event, so every further one makes it drop one.
struct FullQueueFixture : SocketFixture {
  FullQueueFixture() {
    ServerConnects("sid-1");
    Flush();
    App().skipIdleFrames = false;
    // Up to the bound and no further: a queue step may take one event while they arrive.
    while (controller->InboundCount() < SocketBacklog::PACED_EVENTS) {
      Deliver(SocketBacklog::PACED_EVENTS - controller->InboundCount());
      App().RunFrame();
    }
    log.Take();
  }
  void Deliver(std::size_t events) {
    for (std::size_t i = 0; i < events; ++i)
      Socket().Deliver("sendMessage", R"([{"from":"7","to":"8","title":"c","desc":"gift)" + std::to_string(next++) + "\"}]");
  }
  // Delivers the events and runs one frame; answers how many of them the queue turned away.
  std::size_t DeliverCountingDrops(std::size_t events) {
    const std::size_t before = controller->InboundCount() + match.calls.size();
    Deliver(events);
    App().RunFrame();
    return before + events - (controller->InboundCount() + match.calls.size());
  }
  std::size_t next = 0;
  LogCapture log{spdlog::level::warn, "%l %v"};
};

TEST(DroppedEventsTest, AFloodIsReportedOnceThenAsASumPerSecond) {
  FullQueueFixture f;
  // A thousand events in one frame beyond the bound: one line, naming the kind turned away.
  std::size_t dropped = f.DeliverCountingDrops(1000);
  std::vector<std::string> lines = f.log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("error ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("ON_MESSAGE_FOUND"), std::string::npos) << lines[0];

  // The flood goes on for three seconds at ten events a frame: the drops are summed, at most one
  // line a second, and together with the first line they account for every event turned away.
  const double until = f.App().Now() + 3;
  while (f.App().Now() < until) dropped += f.DeliverCountingDrops(10);
  lines = f.log.Take();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_LE(lines.size(), 4u);
  // The drops of the last part of a second are reported at the first queue step a second later.
  f.App().RunFor(DroppedEventLog::REPORT_PERIOD_SECONDS + SocketController::QUEUE_STEP_SECONDS + 0.1);
  for (const std::string& line : f.log.Take()) lines.push_back(line);
  std::size_t reported = 1;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind("warning ", 0), 0u) << line;
    reported += std::stoul(line.substr(line.find("socket: ") + 8));
  }
  EXPECT_EQ(reported, dropped) << ::testing::PrintToString(lines);
}

TEST(DroppedEventsTest, TheEndOfAFloodIsReportedWithItsTotal) {
  struct Case {
    const char* name;
    bool reset;  // emptied by a reset of the connection instead of being worked off
    const char* ending;
  };
  const std::vector<Case> cases = {{"drained", false, "drained; "}, {"reset", true, "emptied; "}};
  for (const Case& c : cases) {
    FullQueueFixture f;
    const std::size_t dropped = f.DeliverCountingDrops(25);
    f.log.Take();
    f.App().skipIdleFrames = true;
    if (c.reset) {
      f.controller->ResetConnection();
      f.App().RunFrame();
    } else {
      f.App().RunUntil([&f] { return f.controller->InboundCount() == 0; }, 500);
      f.App().RunFor(0.5);
    }
    const std::vector<std::string> lines = f.log.Take("socket:");
    ASSERT_FALSE(lines.empty()) << c.name;
    // Closing the connection on a reset also turns its disconnect report away.
    const std::string ending = c.ending + std::to_string(dropped + (c.reset ? 1 : 0)) + " events were dropped";
    EXPECT_NE(lines.back().find(ending), std::string::npos) << c.name << ": " << lines.back();

    // A later flood is announced again with its own first line.
    f.App().skipIdleFrames = false;
    f.Deliver(SocketBacklog::PACED_EVENTS + 1);
    f.App().RunFrame();
    const std::vector<std::string> again = f.log.Take();
    ASSERT_EQ(again.size(), 1u) << c.name;
    EXPECT_EQ(again[0].rfind("error ", 0), 0u) << again[0];
  }
}

}  // namespace
}  // namespace ludo
