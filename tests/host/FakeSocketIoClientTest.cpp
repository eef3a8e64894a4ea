/*
 * Checks a fake Socket.IO client from its two sides. Calls made by the application (Open, Emit,
 * Close) are recorded in order for the test to inspect. Events made by the test (MakeConnect,
 * Deliver, MakeError, MakeDisconnect) wait in a queue until Poll runs the handlers. The fixture's
 * handlers turn what they receive into lines of text, so one list shows both content and order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/FakeSocketIoClient.h"

namespace ludo {
namespace {

using Call = FakeSocketIoClient::Call;

// Each handler writes what it saw as one readable line.
class SocketIoFakeClientTest : public testing::Test {
 protected:
  void SetUp() override {
    // Reads the id at the time of the call, so the id must be set before the connect handler runs.
    fake.OnConnect([this] { seen.push_back("connect " + fake.Id()); });
    fake.OnDisconnect([this](const std::string& reason) { seen.push_back("disconnect " + reason); });
    fake.OnError([this](const std::string& text) { seen.push_back("error " + text); });
    fake.On("diceResult", [this](const std::string& args) { seen.push_back("diceResult " + args); });
  }

  FakeSocketIoClient fake;
  std::vector<std::string> seen;
};

TEST_F(SocketIoFakeClientTest, RecordsTheApplicationsCallsInOrder) {
  SocketIoOptions options;
  options.connectTimeout = SecondsToMicros(2);
  fake.Open("http://127.0.0.1:3002", options);
  fake.Emit("leftFromTable", "table-9");
  fake.Emit("joinRoom", SocketIoJson{R"({"roomId":"3"})"});
  fake.Close();

  const std::vector<Call>& calls = fake.Calls();
  ASSERT_EQ(calls.size(), 4U);
  EXPECT_EQ(calls[0].kind, Call::Kind::Open);
  EXPECT_EQ(calls[0].url, "http://127.0.0.1:3002");
  EXPECT_EQ(calls[0].options.connectTimeout, SecondsToMicros(2));
  EXPECT_EQ(calls[1].kind, Call::Kind::Emit);
  EXPECT_EQ(calls[1].eventName, "leftFromTable");
  EXPECT_EQ(calls[1].argument, "table-9");
  EXPECT_FALSE(calls[1].json);
  EXPECT_EQ(calls[2].argument, R"({"roomId":"3"})");
  EXPECT_TRUE(calls[2].json);
  EXPECT_EQ(calls[3].kind, Call::Kind::Close);
}

TEST_F(SocketIoFakeClientTest, WhatTheTestMakesHappenIsDeliveredAtTheNextPollInOrder) {
  fake.Open("http://127.0.0.1:3002", {});
  fake.MakeConnect("sid-1");
  fake.Deliver("diceResult", R"([{"diceNumber":6}])");
  fake.Deliver("unheard", "[]");
  fake.MakeError("server error");
  fake.MakeDisconnect("ping timeout");
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(fake.IsConnected());

  fake.Poll();
  // The event "unheard" has no handler and leaves no line, nor does it stop the events behind it.
  EXPECT_EQ(seen, (std::vector<std::string>{"connect sid-1", R"(diceResult [{"diceNumber":6}])", "error server error",
                                            "disconnect ping timeout"}));
  EXPECT_FALSE(fake.IsConnected());
  EXPECT_EQ(fake.Id(), "");
}

TEST_F(SocketIoFakeClientTest, TheApplicationsOwnCloseIsReportedOnlyForAnOpenConnection) {
  fake.Close();
  EXPECT_TRUE(seen.empty());

  fake.Open("http://127.0.0.1:3002", {});
  fake.MakeConnect("sid-1");
  fake.Poll();
  // Opening again closes the previous connection first and reports that at once, without a Poll.
  fake.Open("http://127.0.0.1:3003", {});
  EXPECT_EQ(seen, (std::vector<std::string>{"connect sid-1", "disconnect io client disconnect"}));
  EXPECT_FALSE(fake.IsConnected());

  fake.Close();
  fake.Close();
  // The second Open never got as far as connecting, yet its Close is reported; the Close after
  // that adds nothing, so there are three lines.
  EXPECT_EQ(seen.size(), 3U);
  EXPECT_EQ(seen.back(), "disconnect io client disconnect");
}

TEST_F(SocketIoFakeClientTest, AThrowingHandlerIsReportedAsAnErrorAndDeliveryGoesOn) {
  fake.On("boom", [](const std::string&) { throw std::runtime_error("bad payload"); });
  fake.Open("http://127.0.0.1:3002", {});
  fake.MakeConnect("sid-1");
  fake.Deliver("boom", "[]");
  fake.Deliver("diceResult", "[1]");
  fake.Poll();
  // The message of the exception becomes an error event in the place of the failed one, before the
  // next delivery.
  EXPECT_EQ(seen, (std::vector<std::string>{"connect sid-1", "error exception in an event handler: bad payload",
                                            "diceResult [1]"}));
}

}  // namespace
}  // namespace ludo
