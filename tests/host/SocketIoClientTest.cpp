#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/BeastSocketIoClient.h"
#include "support/NodeProcess.h"

namespace ludo {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

constexpr auto POLL_LIMIT = 10s;
const std::string FIXTURE = std::string(LUDO_SOURCE_DIR) + "/tests/host/fixtures/socketio_fixture.js";

// Polls every 5 ms until `done` holds or the time is up; says whether it held.
bool PollUntil(SocketIoClient& client, const std::function<bool()>& done, SteadyClock::duration limit = POLL_LIMIT) {
  const auto deadline = SteadyClock::now() + limit;
  while (true) {
    client.Poll();
    if (done()) return true;
    if (SteadyClock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
}

// Polls for the whole time, for checks that something does not happen.
void PollFor(SocketIoClient& client, SteadyClock::duration time) {
  PollUntil(client, [] { return false; }, time);
}

long long MillisSince(SteadyClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
}

// Everything a client reported, in order.
struct Recorder {
  int connects = 0;
  std::vector<std::string> disconnects;
  std::vector<std::string> errors;
  std::vector<std::pair<std::string, json>> events;

  void Attach(SocketIoClient& client) {
    client.OnConnect([this] { ++connects; });
    client.OnDisconnect([this](const std::string& reason) { disconnects.push_back(reason); });
    client.OnError([this](const std::string& text) { errors.push_back(text); });
  }
  void Listen(SocketIoClient& client, const std::string& eventName) {
    client.On(eventName, [this, eventName](const std::string& args) { events.emplace_back(eventName, json::parse(args)); });
  }
  [[nodiscard]] std::vector<json> ArgsOf(const std::string& eventName) const {
    std::vector<json> found;
    for (const auto& [name, args] : events) {
      if (name == eventName) found.push_back(args);
    }
    return found;
  }
};

// A loopback TCP socket: either listening without ever answering, or only reserving a port number.
class RawSocket {
 public:
  explicit RawSocket(bool listening) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listening && listen(fd, 8) != 0) || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port = ntohs(address.sin_port);
  }
  ~RawSocket() {
    if (fd >= 0) close(fd);
  }
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  int port = 0;

 private:
  int fd = -1;
};

std::string UnusedPortUrl() {
  int port = 0;
  {
    RawSocket reserved(false);
    port = reserved.port;
  }
  return "http://127.0.0.1:" + std::to_string(port);
}

class SocketIoClientTest : public testing::Test {
 protected:
  void SetUp() override { recorder.Attach(client); }

  void TearDown() override {
    // A paused server would ignore the polite stop.
    if (server.Running()) kill(server.Pid(), SIGCONT);
  }

  // Starts the fixture and returns its base address, e.g. "http://127.0.0.1:40123".
  std::string StartServer(NodeProcess& process, const std::vector<std::string>& args = {}) {
    if (!process.Start(FIXTURE, args)) {
      ADD_FAILURE() << process.Error();
      return {};
    }
    const std::optional<std::string> port = process.ReadLine(POLL_LIMIT);
    if (!port) {
      ADD_FAILURE() << "the fixture printed no port";
      return {};
    }
    return "http://127.0.0.1:" + *port;
  }

  void Connect(const std::string& url) {
    const int before = recorder.connects;
    client.Open(url, {});
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.connects == before + 1; })) << Reported();
    ASSERT_TRUE(client.IsConnected());
  }

  [[nodiscard]] std::string Reported() const {
    std::string text = "connects " + std::to_string(recorder.connects) + "; disconnects:";
    for (const std::string& reason : recorder.disconnects) text += " [" + reason + "]";
    text += "; errors:";
    for (const std::string& error : recorder.errors) text += " [" + error + "]";
    return text;
  }

  NodeProcess server;
  BeastSocketIoClient client;
  Recorder recorder;
};

TEST_F(SocketIoClientTest, ConnectsWithTheServersIdAndReportsItsOwnCloseAtOnce) {
  const std::string url = StartServer(server);
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.Id(), "");
  recorder.Listen(client, "whoami");

  client.Open(url, {});
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(recorder.connects, 0) << "nothing is delivered inside Open()";
  ASSERT_TRUE(PollUntil(client, [&] { return recorder.connects == 1; })) << Reported();
  EXPECT_TRUE(client.IsConnected());
  const std::string id = client.Id();
  ASSERT_FALSE(id.empty());

  client.Emit("whoami", "");
  ASSERT_TRUE(PollUntil(client, [&] { return !recorder.ArgsOf("whoami").empty(); })) << Reported();
  EXPECT_EQ(recorder.ArgsOf("whoami")[0], json::array({id})) << "the id is the server's connection id";

  client.Close();
  EXPECT_EQ(recorder.disconnects, std::vector<std::string>{"io client disconnect"});
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.Id(), "");

  client.Emit("whoami", "");
  client.Close();
  PollFor(client, 300ms);
  EXPECT_EQ(recorder.disconnects.size(), 1U) << Reported();
  EXPECT_EQ(recorder.ArgsOf("whoami").size(), 1U);
  EXPECT_TRUE(recorder.errors.empty()) << Reported();
}

TEST_F(SocketIoClientTest, TheServerSeesTheAuthOfTheConnectPacketAndNoneWhenThereIsNone) {
  const std::string url = StartServer(server);
  recorder.Listen(client, "handshake");
  SocketIoOptions withToken;
  withToken.auth = R"({"token":"Zx9_Qm3-ab12CD34"})";
  std::size_t answers = 0;
  for (const SocketIoOptions& options : {withToken, SocketIoOptions{}}) {
    client.Open(url, options);
    client.Emit("handshake", "");
    ++answers;
    ASSERT_TRUE(PollUntil(client, [&] { return recorder.ArgsOf("handshake").size() == answers; })) << Reported();
  }
  EXPECT_EQ(recorder.ArgsOf("handshake")[0], json::array({{{"token", "Zx9_Qm3-ab12CD34"}}}));
  EXPECT_EQ(recorder.ArgsOf("handshake")[1], json::array({json::object()}));
}

TEST_F(SocketIoClientTest, EventsHeldUntilTheServerAcceptsArriveInOrderWithTheirArgumentKind) {
  struct Case {
    std::string argument;
    bool isJson;
    json echoed;
  };
  const std::vector<Case> cases = {
      {"plain text", false, json::array({"plain text"})},
      {"Grüße 🎲 नमस्ते", false, json::array({"Grüße 🎲 नमस्ते"})},
      {"say \"hi\" \\ \n\t end", false, json::array({"say \"hi\" \\ \n\t end"})},
      {R"({"a":1})", false, json::array({R"({"a":1})"})},
      {R"({"userId":"7","diceNumber":6})", true, json::array({{{"userId", "7"}, {"diceNumber", 6}}})},
      {R"([1,"two",null])", true, json::array({json::array({1, "two", nullptr})})},
      {"6", true, json::array({6})},
      {R"("\u00e9t\u00e9")", true, json::array({"été"})},
  };
  const std::string url = StartServer(server);
  recorder.Listen(client, "echo");

  // An event before the namespace is joined would make the server drop the connection.
  client.Open(url, {});
  for (const Case& c : cases) {
    if (c.isJson) {
      client.Emit("echo", SocketIoJson{c.argument});
    } else {
      client.Emit("echo", c.argument);
    }
  }
  ASSERT_TRUE(PollUntil(client, [&] { return recorder.ArgsOf("echo").size() == cases.size(); })) << Reported();
  const std::vector<json> echoed = recorder.ArgsOf("echo");
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(echoed[i], cases[i].echoed) << cases[i].argument;
  EXPECT_TRUE(recorder.disconnects.empty()) << Reported();
}

TEST_F(SocketIoClientTest, ABurstOf500EventsArrivesCompleteAndInOrder) {
  Connect(StartServer(server));
  recorder.Listen(client, "item");
  client.Emit("burst", SocketIoJson{"500"});
  ASSERT_TRUE(PollUntil(client, [&] { return recorder.ArgsOf("item").size() >= 500; })) << Reported();
  PollFor(client, 100ms);
  const std::vector<json> items = recorder.ArgsOf("item");
  ASSERT_EQ(items.size(), 500U);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(items[static_cast<std::size_t>(i)], json::array({i}));
}

TEST_F(SocketIoClientTest, ClosingFromAHandlerDiscardsWhatIsStillUndelivered) {
  Connect(StartServer(server));
  int delivered = 0;
  client.On("item", [&](const std::string&) {
    if (++delivered == 5) client.Close();
  });
  client.Emit("burst", SocketIoJson{"300"});
  ASSERT_TRUE(PollUntil(client, [&] { return !recorder.disconnects.empty(); })) << Reported();
  PollFor(client, 300ms);
  EXPECT_EQ(delivered, 5);
  EXPECT_EQ(recorder.disconnects, std::vector<std::string>{"io client disconnect"});
}

TEST_F(SocketIoClientTest, RefusedEmitsNeverReachTheServer) {
  Connect(StartServer(server));
  recorder.Listen(client, "echo");
  // `42["echo","` + text + `"]` is 13 bytes around the text: this frame is one byte under the limit.
  const std::string largest(1'000'000 - 14, 'x');
  struct Refused {
    std::string eventName;
    std::string argument;
    bool isJson;
  };
  const std::vector<Refused> refused = {
      {"echo", largest + "x", false},
      {"echo", std::string(600'000, '"'), false},
      {"disconnect", "x", false},
      {"connect", "{}", true},
      {"echo", "{\"a\":", true},
      {"echo", "bad \xc3\x28 utf-8", false},
      {"", "x", false},
  };
  for (const Refused& r : refused) {
    if (r.isJson) {
      client.Emit(r.eventName, SocketIoJson{r.argument});
    } else {
      client.Emit(r.eventName, r.argument);
    }
  }
  client.Emit("echo", largest);
  client.Emit("echo", "marker");
  ASSERT_TRUE(PollUntil(client, [&] { return recorder.ArgsOf("echo").size() >= 2; })) << Reported();
  PollFor(client, 200ms);
  const std::vector<json> echoed = recorder.ArgsOf("echo");
  ASSERT_EQ(echoed.size(), 2U);
  EXPECT_EQ(echoed[0], json::array({largest}));
  EXPECT_EQ(echoed[1], json::array({"marker"}));
  EXPECT_TRUE(client.IsConnected());
  EXPECT_TRUE(recorder.disconnects.empty()) << Reported();
}

TEST_F(SocketIoClientTest, BinaryAttachmentsAreDroppedAndTheConnectionStays) {
  Connect(StartServer(server));
  recorder.Listen(client, "withBinary");
  recorder.Listen(client, "after");
  client.Emit("binary", "");
  ASSERT_TRUE(PollUntil(client, [&] { return !recorder.ArgsOf("after").empty(); })) << Reported();
  ASSERT_EQ(recorder.ArgsOf("withBinary").size(), 1U);
  EXPECT_EQ(recorder.ArgsOf("withBinary")[0][1], "text");
  EXPECT_EQ(recorder.ArgsOf("after")[0], json::array({"done"}));
  EXPECT_TRUE(client.IsConnected());
  EXPECT_TRUE(recorder.errors.empty()) << Reported();
}

TEST_F(SocketIoClientTest, AServerDisconnectIsReportedAndOpeningAgainConnects) {
  const std::string url = StartServer(server);
  Connect(url);
  const std::string firstId = client.Id();
  client.Emit("kick", "");
  ASSERT_TRUE(PollUntil(client, [&] { return !recorder.disconnects.empty(); })) << Reported();
  EXPECT_EQ(recorder.disconnects, std::vector<std::string>{"io server disconnect"});
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.Id(), "");

  Connect(url);
  EXPECT_NE(client.Id(), firstId);
  EXPECT_EQ(recorder.disconnects.size(), 1U);
  EXPECT_TRUE(recorder.errors.empty()) << Reported();
}

TEST_F(SocketIoClientTest, AKilledServerIsReportedAndARestartedOneConnects) {
  Connect(StartServer(server));
  ASSERT_EQ(kill(server.Pid(), SIGKILL), 0);
  ASSERT_TRUE(PollUntil(client, [&] { return !recorder.disconnects.empty(); })) << Reported();
  EXPECT_TRUE(recorder.disconnects[0] == "transport close" || recorder.disconnects[0] == "transport error")
      << recorder.disconnects[0];
  EXPECT_FALSE(client.IsConnected());

  NodeProcess restarted;
  Connect(StartServer(restarted));
  EXPECT_EQ(recorder.disconnects.size(), 1U) << Reported();
}

TEST_F(SocketIoClientTest, ASilentServerIsDeclaredDeadAfterPingIntervalPlusPingTimeout) {
  Connect(StartServer(server, {"--ping-interval", "200", "--ping-timeout", "300"}));
  // Several heartbeats: unanswered pings or a deadline that ignores them would end it by 500 ms.
  PollFor(client, 1500ms);
  ASSERT_TRUE(recorder.disconnects.empty()) << Reported();

  ASSERT_EQ(kill(server.Pid(), SIGSTOP), 0);
  const auto paused = SteadyClock::now();
  ASSERT_TRUE(PollUntil(client, [&] { return !recorder.disconnects.empty(); }, 5s)) << Reported();
  const long long waited = MillisSince(paused);
  kill(server.Pid(), SIGCONT);
  EXPECT_EQ(recorder.disconnects, std::vector<std::string>{"ping timeout"});
  // The last ping came at most 200 ms before the pause, so the deadline is 300..500 ms after it.
  EXPECT_GE(waited, 250);
  EXPECT_LE(waited, 1500);
}

TEST_F(SocketIoClientTest, FailedOpensReportAnErrorAndADisconnectButNoConnect) {
  // A refused connection, and an address that is refused before any connection is tried.
  const std::vector<std::string> urls = {UnusedPortUrl(), "ftp://127.0.0.1:3002"};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    recorder = Recorder();
    recorder.Attach(client);
    client.Open(url, {});
    EXPECT_TRUE(recorder.disconnects.empty()) << "nothing is delivered inside Open()";
    ASSERT_TRUE(PollUntil(client, [&] { return !recorder.disconnects.empty(); })) << Reported();
    PollFor(client, 50ms);
    EXPECT_EQ(recorder.connects, 0);
    EXPECT_EQ(recorder.errors.size(), 1U) << Reported();
    EXPECT_EQ(recorder.disconnects, std::vector<std::string>{"connect failed"});
    EXPECT_FALSE(client.IsConnected());
  }
}

TEST_F(SocketIoClientTest, AServerThatNeverAnswersTheUpgradeTimesOut) {
  RawSocket silent(true);
  ASSERT_NE(silent.port, 0);
  SocketIoOptions options;
  options.connectTimeout = SecondsToMicros(0.3);
  const auto opened = SteadyClock::now();
  client.Open("http://127.0.0.1:" + std::to_string(silent.port), options);
  ASSERT_TRUE(PollUntil(client, [&] { return !recorder.disconnects.empty(); })) << Reported();
  const long long waited = MillisSince(opened);
  EXPECT_GE(waited, 300);
  EXPECT_LE(waited, 2000);
  ASSERT_EQ(recorder.errors.size(), 1U) << Reported();
  EXPECT_NE(recorder.errors[0].find("timeout"), std::string::npos) << recorder.errors[0];
  EXPECT_EQ(recorder.disconnects, std::vector<std::string>{"connect failed"});
  EXPECT_EQ(recorder.connects, 0);
}

TEST_F(SocketIoClientTest, ANamespaceRefusalIsReportedWithTheServersMessage) {
  client.Open(StartServer(server, {"--refuse", "table is closed"}), {});
  ASSERT_TRUE(PollUntil(client, [&] { return !recorder.disconnects.empty(); })) << Reported();
  ASSERT_EQ(recorder.errors.size(), 1U) << Reported();
  EXPECT_NE(recorder.errors[0].find("table is closed"), std::string::npos) << recorder.errors[0];
  EXPECT_EQ(recorder.disconnects, std::vector<std::string>{"connect failed"});
  EXPECT_EQ(recorder.connects, 0);
}

// A self-signed certificate made for the test, trusted only through SSL_CERT_FILE.
class SocketIoClientTlsTest : public SocketIoClientTest {
 protected:
  void SetUp() override {
    SocketIoClientTest::SetUp();
    if (std::system("command -v openssl > /dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
    directory = std::filesystem::temp_directory_path() /
                ("socketio_tls_" + std::to_string(getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory);
  }

  void TearDown() override {
    unsetenv("SSL_CERT_FILE");
    SocketIoClientTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }

  // Makes a certificate for `altNames` and starts an https fixture with it; returns its port.
  std::string StartTlsServer(const std::string& altNames) {
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                                "-subj /CN=test -addext subjectAltName=" + altNames +
                                " -keyout " + Key() + " -out " + Certificate() + " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      ADD_FAILURE() << "openssl could not make a certificate";
      return {};
    }
    const std::string url = StartServer(server, {"--tls-cert", Certificate(), "--tls-key", Key()});
    return url.substr(url.rfind(':') + 1);
  }

  [[nodiscard]] std::string Certificate() const { return (directory / "cert.pem").string(); }
  [[nodiscard]] std::string Key() const { return (directory / "key.pem").string(); }

  std::filesystem::path directory;
};

TEST_F(SocketIoClientTlsTest, ATrustedCertificateForTheHostConnects) {
  const std::string port = StartTlsServer("DNS:localhost,IP:127.0.0.1");
  setenv("SSL_CERT_FILE", Certificate().c_str(), 1);
  recorder.Listen(client, "echo");
  for (const std::string host : {"localhost", "127.0.0.1"}) {
    SCOPED_TRACE(host);
    Connect("https://" + host + ":" + port);
    client.Emit("echo", "over tls");
    ASSERT_TRUE(PollUntil(client, [&] { return !recorder.ArgsOf("echo").empty(); })) << Reported();
    EXPECT_EQ(recorder.ArgsOf("echo")[0], json::array({"over tls"}));
    recorder.events.clear();
    client.Close();
  }
}

TEST_F(SocketIoClientTlsTest, AnUntrustedOrMisnamedCertificateIsRefused) {
  struct Case {
    std::string altNames;
    bool trusted;
  };
  const std::vector<Case> cases = {
      {"DNS:localhost,IP:127.0.0.1", false},
      {"DNS:elsewhere.invalid", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.altNames);
    BeastSocketIoClient fresh;  // the certificate store is read once per client
    recorder = Recorder();
    recorder.Attach(fresh);
    const std::string port = StartTlsServer(c.altNames);
    if (c.trusted) setenv("SSL_CERT_FILE", Certificate().c_str(), 1);
    fresh.Open("https://localhost:" + port, {});
    ASSERT_TRUE(PollUntil(fresh, [&] { return !recorder.disconnects.empty(); })) << Reported();
    unsetenv("SSL_CERT_FILE");
    EXPECT_EQ(recorder.connects, 0);
    ASSERT_EQ(recorder.errors.size(), 1U) << Reported();
    EXPECT_NE(recorder.errors[0].find("TLS"), std::string::npos) << recorder.errors[0];
    EXPECT_EQ(recorder.disconnects, std::vector<std::string>{"connect failed"});
    server.Stop();
  }
}

}  // namespace
}  // namespace ludo
