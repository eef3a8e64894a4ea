/*
 * Drives a SocketIoSession by calling the entry points its transport would call, then checks what
 * it sent, armed, stopped and reported. No socket, thread or clock takes part: a time-out is
 * simply a call. The normal order is the open packet, answered with the connect packet, then the
 * server's acceptance, and only then events in either direction. After an end, whatever its cause,
 * the session must stay silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/SocketIoSession.h"

namespace ludo {
namespace {

// The numbers are small on purpose: 100 ms and 200 ms add up to a heartbeat of 300,000
// microseconds, and a limit of 64 bytes is easily passed.
constexpr const char* OPEN = R"(0{"sid":"e1","upgrades":[],"pingInterval":100,"pingTimeout":200,"maxPayload":64})";

// A transport of plain strings: the frames the rules send, the heartbeat they arm and whether they
// ended it; the notices go to a list.
struct RecordingTransport : SocketIoSession::Transport {
  void SendFrame(std::string frame) override { sent.push_back(std::move(frame)); }
  void ArmHeartbeat(Micros period) override { armed.push_back(period); }
  void StopConnectTimer() override { connectTimerStopped = true; }
  void Shutdown() override { ++shutdowns; }

  std::vector<std::string> sent;
  std::vector<Micros> armed;
  bool connectTimerStopped = false;
  // A counter and not a flag, so that a second shutdown would be noticed.
  int shutdowns = 0;
};

struct SessionFixture {
  // The callback captures this, so a fixture must stay where it was built and not be copied or
  // moved.
  SessionFixture() : session(7, R"({"token":"t"})", [this](SocketIoNotice n) { notices.push_back(std::move(n)); }, io) {}

  [[nodiscard]] std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (const SocketIoNotice& n : notices) {
      // Indexed by the numeric value of the notice type, so the names must keep the order of that
      // enum. An empty name gives two colons in a row, as in "connected::K1".
      static constexpr const char* NAMES[] = {"connected", "event", "error", "disconnected"};
      out.push_back(std::string(NAMES[static_cast<int>(n.type)]) + ":" + n.name + ":" + n.text);
    }
    return out;
  }

  // The transport and the list stand before the session, so they exist when it is constructed and
  // outlive it on destruction.
  RecordingTransport io;
  std::vector<SocketIoNotice> notices;
  SocketIoSession session;
};

TEST(SocketIoSession, OpensWithItsPayloadAndSendsWhatWasHeldOnceAccepted) {
  SessionFixture f;
  f.session.Emit(R"(42["early",1])");
  f.session.OnText(OPEN);
  // The event emitted early is still held here; only the connect packet with the auth object may
  // go out before acceptance.
  EXPECT_EQ(f.io.sent, (std::vector<std::string>{R"(40{"token":"t"})"}));
  EXPECT_EQ(f.io.armed, (std::vector<Micros>{300'000})) << "the heartbeat is the ping interval and its time-out";
  f.session.OnText(R"(42["before",1])");
  f.session.OnText(R"(40{"sid":"K1"})");
  EXPECT_TRUE(f.io.connectTimerStopped);
  f.session.OnText(R"(42["table",{"a":1}])");
  f.session.OnText("2");
  EXPECT_EQ(f.io.sent, (std::vector<std::string>{R"(40{"token":"t"})", R"(42["early",1])", "3"}));
  // One arming comes from the open packet and one from the ping, so neither the acceptance nor an
  // ordinary event moves the deadline.
  EXPECT_EQ(f.io.armed.size(), 2u) << "every ping moves the deadline";
  EXPECT_EQ(f.Reports(), (std::vector<std::string>{"connected::K1", R"(event:table:[{"a":1}])"}))
      << "an event before the server accepted is dropped";
  for (SocketIoNotice& n : f.notices) EXPECT_EQ(n.generation, 7u);
}

TEST(SocketIoSession, AFrameBeyondTheServersLimitIsNotSent) {
  SessionFixture f;
  f.session.OnText(OPEN);
  f.session.OnText(R"(40{"sid":"K1"})");
  // 10 bytes before the text, 64 of text and 2 after it make 76, above the server's 64.
  f.session.Emit(R"(42["big",")" + std::string(64, 'x') + "\"]");
  f.session.Emit(R"(42["small",1])");
  EXPECT_EQ(f.io.sent.back(), R"(42["small",1])");
  // The connect packet and the small event: the oversized frame is dropped without ending the
  // session.
  EXPECT_EQ(f.io.sent.size(), 2u);
}

// Every way a connection ends gives one disconnect, and an error first when it was never accepted.
TEST(SocketIoSession, EachEndIsReportedOnceWithItsReason) {
  struct Case {
    const char* name;
    bool accepted;
    void (*end)(SocketIoSession&);
    std::vector<std::string> reports;
  };
  // An accepted session reports just the disconnect. For a lost transport the flag chooses between
  // close and error, and the detail text appears only if the session was not yet accepted. The
  // connect time-out is given in microseconds, so 4,000,000 is reported as 4000 ms.
  const Case cases[] = {
      {"server ends", true, [](SocketIoSession& s) { s.OnText("41"); }, {"disconnected::io server disconnect"}},
      {"engine close", true, [](SocketIoSession& s) { s.OnText("1"); }, {"disconnected::transport close"}},
      {"peer closed", true, [](SocketIoSession& s) { s.OnTransportLost(true, "eof"); }, {"disconnected::transport close"}},
      {"broken", true, [](SocketIoSession& s) { s.OnTransportLost(false, "reset"); }, {"disconnected::transport error"}},
      {"silent server", true, [](SocketIoSession& s) { s.OnHeartbeatExpired(); }, {"disconnected::ping timeout"}},
      {"refused", false, [](SocketIoSession& s) { s.OnText(R"(44{"message":"no"})"); },
       {"error::the server refused the connection: no", "disconnected::connect failed"}},
      {"lost before accepted", false, [](SocketIoSession& s) { s.OnTransportLost(true, "eof"); },
       {"error::connection lost before the server accepted it: eof", "disconnected::connect failed"}},
      {"timed out", false, [](SocketIoSession& s) { s.OnConnectTimeout(4'000'000); },
       {"error::connect timeout after 4000 ms", "disconnected::connect failed"}},
      {"no such host", false, [](SocketIoSession& s) { s.OnConnectFailed("could not resolve x"); },
       {"error::could not resolve x", "disconnected::connect failed"}},
  };
  for (const Case& c : cases) {
    SessionFixture f;
    f.session.OnText(OPEN);
    if (c.accepted) f.session.OnText(R"(40{"sid":"K1"})");
    // Drops the connected notice, leaving only what the ending itself reports.
    f.notices.clear();
    c.end(f.session);
    // The same ending again, then a lost transport and a late event, must add neither a notice nor
    // a shutdown.
    c.end(f.session);
    f.session.OnTransportLost(false, "again");
    f.session.OnText(R"(42["late",1])");
    EXPECT_EQ(f.Reports(), c.reports) << c.name;
    EXPECT_EQ(f.io.shutdowns, 1) << c.name;
    EXPECT_TRUE(f.session.Ended()) << c.name;
  }
  SessionFixture stopped;
  stopped.session.Stop();
  stopped.session.OnTransportLost(true, "eof");
  EXPECT_TRUE(stopped.notices.empty()) << "the application's own close is reported by the client";
}

}  // namespace
}  // namespace ludo
