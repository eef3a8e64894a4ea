/*
 * Runs the socket-based HTTP client against a real local server, a Node script that is started
 * once for the whole suite and prints a plain port and a TLS port. The fixture's helpers stand in
 * for a frame loop: Await starts a request and PollUntil keeps calling Poll until the callback has
 * run or a limit passes. Several tests send to a route that reports back what it received, as
 * JSON, and compare that with what was sent. The others cover redirects, failures, size caps,
 * certificates, time-outs, cancelling and the decoding of downloaded pictures.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/PictureDecoder.h"
#include "host/SocketHttpClient.h"
#include "support/NodeProcess.h"

namespace ludo {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Generous bound for one wait; it is reached only when an answer is missing, since PollUntil
// returns as soon as its condition holds.
constexpr auto POLL_LIMIT = 10s;

// A loopback port that nothing listens on: bound once to get a free number, then released.
int UnusedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays 0 from the braces above, which asks the system for a free port on the loopback
  // address.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // After a successful bind, getsockname fills in the port the system chose. The order of the
  // tests matters: a bad descriptor must not reach bind.
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) close(fd);
    return 0;
  }
  close(fd);
  // The port is stored in network byte order; 8080 would read as 36895 on a little-endian machine
  // without ntohs.
  return ntohs(address.sin_port);
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += DIGITS[b >> 4];
    out += DIGITS[b & 0x0F];
  }
  return out;
}

std::string HexOf(const std::string& text) { return Hex(std::vector<std::uint8_t>(text.begin(), text.end())); }

class HttpClientTest : public ::testing::Test {
 protected:
  // A failure here is only noted in startError with the port left at 0; SetUp then fails each test
  // with that text.
  static void SetUpTestSuite() {
    server = std::make_unique<NodeProcess>();
    if (!server->Start(LUDO_SOURCE_DIR "/tests/host/fixtures/http_fixture.js")) {
      startError = server->Error();
      return;
    }
    // The script prints the plain port first and the TLS port second, so the order of the two
    // reads matters.
    const std::optional<std::string> line = server->ReadLine(15s);
    const std::optional<std::string> tlsLine = server->ReadLine(15s);
    for (const auto& printed : {line, tlsLine}) {
      // Digits are checked before stoi, which would throw on other text and also accept a number
      // with rubbish behind it.
      if (!printed || printed->empty() || printed->find_first_not_of("0123456789") != std::string::npos) {
        startError = "fixture printed no port";
        return;
      }
    }
    port = std::stoi(*line);
    tlsPort = std::stoi(*tlsLine);
  }

  static void TearDownTestSuite() {
    // The ports go back to 0 so that a repeated run of the suite can't take old ports for a
    // started server.
    server.reset();
    port = 0;
    tlsPort = 0;
  }

  void SetUp() override { ASSERT_NE(port, 0) << "HTTP fixture did not start: " << startError; }

  static std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

  // Polls as a frame loop would, until `done` holds or the limit passes.
  static bool PollUntil(HttpClient& http, const std::function<bool()>& done,
                        std::chrono::milliseconds limit = POLL_LIMIT) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      http.Poll();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  static void PollFor(HttpClient& http, std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    // The limit is a second longer than the wait, so the wait normally ends through the condition.
    PollUntil(
        http, [end] { return std::chrono::steady_clock::now() >= end; }, duration + 1s);
  }

  // Runs one request to its end and returns what its callback received.
  HttpResponse Await(const std::function<RequestId(HttpCallback)>& start, HttpClient* http = nullptr) {
    // The client that gets polled must be the one that started the request, so a test with its own
    // client passes it here.
    HttpClient& target = http != nullptr ? *http : client;
    std::optional<HttpResponse> result;
    start([&result](const HttpResponse& response) { result = response; });
    EXPECT_TRUE(PollUntil(target, [&] { return result.has_value(); })) << "no answer in time";
    // Without an answer the caller gets status 0 and an error text, so its own checks fail instead
    // of reading an empty optional.
    return result.value_or(HttpResponse{0, "", "no answer in time"});
  }

  static json Parse(const HttpResponse& response) {
    // The false turns off exceptions; bad JSON then gives a discarded value, which is reported
    // together with the body.
    json value = json::parse(response.body, nullptr, false);
    EXPECT_FALSE(value.is_discarded()) << response.body;
    return value;
  }

  static inline std::unique_ptr<NodeProcess> server;
  static inline int port = 0;
  static inline int tlsPort = 0;  // the same routes over TLS, as "localhost" only
  static inline std::string startError;
  // Built anew for each test, unlike the static server above, so no request carries over from one
  // test to the next.
  SocketHttpClient client;
};

TEST_F(HttpClientTest, PostJsonSendsTheExactBodyWithTheCallersHeaders) {
  // The large body is the size of a KYC upload, where libcurl would otherwise wait for a
  // "100 Continue" that not every server sends.
  const std::vector<std::string> bodies = {
      std::string("{\"mobile\":\"98765\",\"raw\":\"a") + '\0' + "b\xff\"}",
      "{\"aadharFrontImg\":\"" + std::string(1536 * 1024, 'A') + "\"}",
  };
  // The first body holds a zero byte and 0xFF, which a client working with C strings or checked
  // text would cut or reject.
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body.size());
    const HttpResponse response = Await([&](HttpCallback done) {
      return client.PostJson(Url("/echo"), body, {{"Content-Type", "application/json"}, {"X-Trace", "t-1"}}, 0,
                             std::move(done));
    });
    ASSERT_TRUE(response.Ok()) << response.error;
    EXPECT_EQ(response.status, 200);
    const json echo = Parse(response);
    EXPECT_EQ(echo["method"], "POST");
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both sides on a failure, over 3
    // million hex digits each for the large body.
    EXPECT_TRUE(echo["bodyHex"] == HexOf(body));
    EXPECT_EQ(echo["headers"]["content-type"], "application/json");
    EXPECT_EQ(echo["headers"]["x-trace"], "t-1");
    EXPECT_FALSE(echo["headers"].contains("expect"));
  }
}

TEST_F(HttpClientTest, SourcedHeadersReachTheServerOnEveryKindOfRequestButNotAnotherHostAfterARedirect) {
  client.SetHeaderSource([](const std::string&) { return HttpHeaders{{"Authorization", "Bearer t-1"}}; });
  const std::vector<std::function<RequestId(HttpCallback)>> requests = {
      [&](HttpCallback done) {
        return client.PostJson(Url("/echo"), "{}", {{"Content-Type", "application/json"}}, 0, std::move(done));
      },
      [&](HttpCallback done) { return client.PostForm(Url("/echo"), {{"mobile", "9"}}, 0, std::move(done)); },
      [&](HttpCallback done) { return client.PostMultipart(Url("/echo"), {{"userid", "7"}}, {}, 0, std::move(done)); },
      [&](HttpCallback done) { return client.Get(Url("/echo"), 0, std::move(done)); },
  };
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const HttpResponse response = Await(requests[i]);
    ASSERT_TRUE(response.Ok()) << i << ": " << response.error;
    // Reading with a default turns a missing header into empty text, so the check fails with a
    // message instead of an error on a missing key.
    EXPECT_EQ(Parse(response)["headers"].value("authorization", ""), "Bearer t-1") << i;
  }
  // The same server under another name counts as another host.
  const std::string elsewhere = "http://localhost:" + std::to_string(port) + "/echo";
  const HttpResponse redirected =
      Await([&](HttpCallback done) { return client.Get(Url("/redirect?to=" + elsewhere), 0, std::move(done)); });
  ASSERT_TRUE(redirected.Ok()) << redirected.error;
  EXPECT_FALSE(Parse(redirected)["headers"].contains("authorization"));

  // A line break inside a header value would start a new header line in the request, so the whole
  // request is refused.
  client.SetHeaderSource([](const std::string&) { return HttpHeaders{{"Authorization", "Bearer t\r\nX-Evil: 1"}}; });
  const HttpResponse refused =
      Await([&](HttpCallback done) { return client.PostForm(Url("/echo"), {}, 0, std::move(done)); });
  EXPECT_EQ(refused.error, "Invalid HTTP header");
}

TEST_F(HttpClientTest, PostFormUsesStandardFormEncodingInFieldOrder) {
  struct Case {
    FormFields fields;
    std::string raw;
  };
  // In the first case the space becomes +, so a real + has to become %2B; the two bytes of the
  // accented letter are escaped one by one as %C3%A9.
  const std::vector<Case> cases = {
      {{{"userId", "42"}, {"name", "A B&C=\xC3\xA9+"}, {"empty", ""}}, "userId=42&name=A+B%26C%3D%C3%A9%2B&empty="},
      {{{"amount", "12.50"}, {"upi_id", "me@bank"}}, "amount=12.50&upi_id=me%40bank"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const HttpResponse response =
        Await([&](HttpCallback done) { return client.PostForm(Url("/form"), c.fields, 0, std::move(done)); });
    ASSERT_TRUE(response.Ok()) << response.error;
    const json echo = Parse(response);
    EXPECT_EQ(echo["raw"], c.raw);
    if (!c.fields.empty()) {
      EXPECT_EQ(echo["contentType"], "application/x-www-form-urlencoded");
      ASSERT_EQ(echo["fields"].size(), c.fields.size());
      for (std::size_t i = 0; i < c.fields.size(); ++i) {
        EXPECT_EQ(echo["fields"][i][0], c.fields[i].name);
        EXPECT_EQ(echo["fields"][i][1], c.fields[i].value);
      }
    }
  }
}

TEST_F(HttpClientTest, PostMultipartCarriesFieldsThenEveryFile) {
  // Contains line breaks and zero bytes, which must not be taken for a part's end or a string's
  // end.
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0xFF, 0x00};
  const std::vector<std::uint8_t> text = {'h', 'i', '\r', '\n'};
  const HttpResponse response = Await([&](HttpCallback done) {
    return client.PostMultipart(Url("/multipart"), {{"userid", "7"}, {"note", "two words"}},
                                {{"file", "avatar.png", "image/png", png}, {"extra", "a.txt", "text/plain", text}}, 0,
                                std::move(done));
  });
  ASSERT_TRUE(response.Ok()) << response.error;
  const json echo = Parse(response);
  EXPECT_TRUE(echo["contentType"].get<std::string>().starts_with("multipart/form-data; boundary="));
  const json& parts = echo["parts"];
  ASSERT_EQ(parts.size(), 4u) << echo.dump();
  EXPECT_EQ(parts[0]["name"], "userid");
  EXPECT_EQ(parts[0]["data"], HexOf("7"));
  EXPECT_TRUE(parts[0]["filename"].is_null());
  EXPECT_EQ(parts[1]["data"], HexOf("two words"));
  EXPECT_EQ(parts[2]["name"], "file");
  EXPECT_EQ(parts[2]["filename"], "avatar.png");
  EXPECT_EQ(parts[2]["contentType"], "image/png");
  EXPECT_EQ(parts[2]["data"], Hex(png));
  EXPECT_EQ(parts[3]["filename"], "a.txt");
  EXPECT_EQ(parts[3]["data"], Hex(text));
}

TEST_F(HttpClientTest, GetFollowsRedirectsAndPostsDoNot) {
  // The inner ? and = are written %3F and %3D so that they belong to the target address and not to
  // the query of /redirect.
  const HttpResponse got = Await(
      [&](HttpCallback done) { return client.Get(Url("/redirect?to=/echo%3Fduration%3Dweek"), 0, std::move(done)); });
  ASSERT_TRUE(got.Ok()) << got.error;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(Parse(got)["method"], "GET");
  EXPECT_EQ(Parse(got)["url"], "/echo?duration=week");

  const HttpResponse posted = Await([&](HttpCallback done) {
    return client.PostJson(Url("/redirect?to=/echo"), "{}", {{"Content-Type", "application/json"}}, 0, std::move(done));
  });
  EXPECT_TRUE(posted.Ok()) << posted.error;
  // The redirect itself is the answer here, and Ok still holds for it: Ok does not mean a status
  // of 200.
  EXPECT_EQ(posted.status, 302);
}

TEST_F(HttpClientTest, ErrorStatusesGiveTheStatusLineAndKeepTheBody) {
  struct Case {
    std::function<RequestId(HttpClient&, HttpCallback)> start;
    int status;
    std::string error;
  };
  const std::vector<Case> cases = {
      {[](HttpClient& http, HttpCallback done) {
         return http.PostJson(Url("/status?code=500"), "{}", {{"Content-Type", "application/json"}}, 0,
                              std::move(done));
       },
       500, "HTTP/1.1 500 Internal Server Error"},
      {[](HttpClient& http, HttpCallback done) { return http.Get(Url("/status?code=404"), 0, std::move(done)); }, 404,
       "HTTP/1.1 404 Not Found"},
      {[](HttpClient& http, HttpCallback done) {
         return http.PostForm(Url("/status?code=503"), {{"userId", "1"}}, 0, std::move(done));
       },
       503, "HTTP/1.1 503 Service Unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const HttpResponse response = Await([&](HttpCallback done) { return c.start(client, std::move(done)); });
    EXPECT_FALSE(response.Ok());
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.error, c.error);
    EXPECT_EQ(response.body, "{\"failed\":" + std::to_string(c.status) + "}");
  }
}

TEST_F(HttpClientTest, TransportFailuresGiveAnErrorAndNoBody) {
  // The texts below spell this value out as 1048576, so the two have to change together.
  constexpr std::size_t CAP = 1024 * 1024;
  SocketHttpClient capped(CAP);
  const std::string refused = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/login";
  struct Case {
    std::string name;
    std::string url;
    // A part of the message is enough; "onnect" and "rotocol" leave out the first letter so that
    // its case doesn't matter.
    std::string errorPart;
  };
  // Both cases over the cap send 2 * 1048576 = 2097152 bytes; only the second asks for an
  // announced length, so the cap can't depend on being told the size.
  const std::vector<Case> cases = {
      {"nothing listening", refused, "onnect"},
      {"closed without an answer", Url("/close"), "Empty reply"},
      {"streamed answer over the cap", Url("/huge?bytes=" + std::to_string(2 * CAP)), "larger than 1048576 bytes"},
      {"announced answer over the cap", Url("/huge?length=1&bytes=" + std::to_string(2 * CAP)),
       "larger than 1048576 bytes"},
      {"local file", "file:///etc/hostname", "rotocol"},
      {"redirect to a local file", Url("/redirect?to=file:///etc/hostname"), "rotocol"},
      {"malformed address", "http://[::1", "URL"},
      {"endless redirects", Url("/loop"), "Maximum (5) redirects followed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResponse response =
        Await([&](HttpCallback done) { return capped.Get(c.url, 0, std::move(done)); }, &capped);
    EXPECT_FALSE(response.Ok());
    EXPECT_NE(response.error.find(c.errorPart), std::string::npos) << response.error;
    EXPECT_TRUE(response.body.empty());
  }
  // A body of exactly the cap is accepted, so the limit is inclusive.
  const HttpResponse atCap = Await(
      [&](HttpCallback done) { return capped.Get(Url("/huge?bytes=" + std::to_string(CAP)), 0, std::move(done)); },
      &capped);
  EXPECT_TRUE(atCap.Ok()) << atCap.error;
  EXPECT_EQ(atCap.body.size(), CAP);
}

TEST_F(HttpClientTest, HttpsChecksTheCertificateAndTheHostName) {
  // Trusts the fixture's certificate file, while the member client is given no such file and must
  // reject the same server.
  SocketHttpClient trusting(SocketHttpClient::DEFAULT_MAX_RESPONSE_BYTES,
                            LUDO_SOURCE_DIR "/tests/host/fixtures/tls_localhost_cert.pem");
  const std::string secure = "https://localhost:" + std::to_string(tlsPort);
  struct Case {
    std::string name;
    SocketHttpClient* http;
    std::string url;
    std::string errorPart;  // empty when the answer must arrive
  };
  const std::vector<Case> cases = {
      {"trusted authority, the certificate's name", &trusting, secure + "/echo?tls=1", ""},
      {"redirect on the same TLS server", &trusting, secure + "/redirect?to=/echo%3Ftls%3D1", ""},
      {"an authority the system does not trust", &client, secure + "/echo", "SSL certificate problem"},
      {"trusted authority, an address the certificate does not name", &trusting,
       "https://127.0.0.1:" + std::to_string(tlsPort) + "/echo", "SSL certificate problem"},
      {"a server that speaks no TLS", &trusting, "https://localhost:" + std::to_string(port) + "/echo", "TLS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResponse response =
        Await([&](HttpCallback done) { return c.http->Get(c.url, 0, std::move(done)); }, c.http);
    if (c.errorPart.empty()) {
      ASSERT_TRUE(response.Ok()) << response.error;
      EXPECT_EQ(Parse(response)["url"], "/echo?tls=1");
    } else {
      EXPECT_FALSE(response.Ok());
      EXPECT_NE(response.error.find(c.errorPart), std::string::npos) << response.error;
      EXPECT_TRUE(response.body.empty());
    }
  }
  // A body far larger than one TLS record arrives whole.
  const std::string body = "{\"aadharFrontImg\":\"" + std::string(1536 * 1024, 'A') + "\"}";
  const HttpResponse posted = Await(
      [&](HttpCallback done) {
        return trusting.PostJson(secure + "/echo", body, {{"Content-Type", "application/json"}}, 0, std::move(done));
      },
      &trusting);
  ASSERT_TRUE(posted.Ok()) << posted.error;
  EXPECT_TRUE(Parse(posted)["bodyHex"] == HexOf(body));
}

TEST_F(HttpClientTest, TimeOutEndsARequestAndZeroMeansNone) {
  const auto started = std::chrono::steady_clock::now();
  const HttpResponse late =
      Await([&](HttpCallback done) { return client.Get(Url("/slow?ms=3000"), SecondsToMicros(0.3), std::move(done)); });
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(late.Ok());
  EXPECT_NE(late.error.find("timed out"), std::string::npos) << late.error;
  // Lower bound a little under the 300 ms asked for, to allow for coarse timing; the upper bound
  // lies under the server's 3000 ms, so only the time-out can have ended the request.
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 2500ms);

  // Time-out 0 with an answer after 400 ms: longer than the limit used above, so a 0 taken as a
  // very short limit would show.
  const HttpResponse patient = Await([&](HttpCallback done) {
    return client.PostJson(Url("/slow?ms=400"), "{}", {{"Content-Type", "application/json"}}, 0, std::move(done));
  });
  EXPECT_TRUE(patient.Ok()) << patient.error;
  EXPECT_EQ(patient.body, "slow answer");
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
  int cancelledCalls = 0;
  const RequestId slow = client.Get(Url("/slow?ms=200"), 0, [&](const HttpResponse&) { ++cancelledCalls; });
  // Can't be sent because of the line break in the header name, but its failure waits for Poll
  // like the others and can still be cancelled.
  const RequestId early =
      client.PostJson(Url("/echo"), "{}", {{"Bad\r\nHeader", "x"}}, 0, [&](const HttpResponse&) { ++cancelledCalls; });
  bool otherDone = false;
  client.Get(Url("/echo"), 0, [&](const HttpResponse&) { otherDone = true; });
  // The refused request counts as in flight until it is cancelled or its failure is delivered.
  EXPECT_EQ(client.InFlight(), 3u);
  client.Cancel(slow);
  client.Cancel(early);
  client.Cancel(slow);  // twice is harmless
  EXPECT_EQ(client.InFlight(), 1u);
  ASSERT_TRUE(PollUntil(client, [&] { return otherDone; }));
  // Keeps polling well past the 200 ms of the slow answer, so a late callback would be counted.
  PollFor(client, 500ms);
  EXPECT_EQ(cancelledCalls, 0);
  EXPECT_EQ(client.InFlight(), 0u);

  // Destroying a client with a request in flight ends it quietly.
  auto doomed = std::make_unique<SocketHttpClient>();
  doomed->Get(Url("/slow?ms=100"), 0, [&](const HttpResponse&) { ++cancelledCalls; });
  // One Poll before the reset gives the client the chance to begin the request before it is
  // destroyed.
  doomed->Poll();
  doomed.reset();
  EXPECT_EQ(cancelledCalls, 0);
}

TEST_F(HttpClientTest, ACallbackThatCancelsAnotherFinishedRequestStopsIt) {
  // Requests that fail at start are both finished in the first Poll, so this covers the case where
  // the cancelled one's answer is already queued behind the canceller's.
  for (const bool sameFrame : {true, false}) {
    SCOPED_TRACE(sameFrame ? "finished in the same Poll" : "over the network");
    // A header name with a line break makes both requests fail without the network.
    const HttpHeaders headers = sameFrame ? HttpHeaders{{"Bad\nHeader", "x"}} : HttpHeaders{};
    int calls = 0;
    RequestId first = 0;
    // Both ids exist before the callbacks that capture them by reference. Callbacks run only from
    // Poll, so this one has its value by the time the first callback uses it.
    RequestId second = 0;
    first = client.PostJson(Url("/echo"), "{}", headers, 0, [&](const HttpResponse&) {
      ++calls;
      client.Cancel(second);
    });
    second = client.PostJson(Url("/echo"), "{}", headers, 0, [&](const HttpResponse&) {
      ++calls;
      client.Cancel(first);
    });
    ASSERT_TRUE(PollUntil(client, [&] { return client.InFlight() == 0; }));
    PollFor(client, 100ms);
    // Which of the two answers comes first doesn't matter: either way it cancels the other.
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(HttpClientTest, CallbacksMayStartRequestsAndFailuresAtStartArriveOnlyFromPoll) {
  std::vector<std::string> order;
  const RequestId self = client.Get(Url("/echo?step=1"), 0, [&](const HttpResponse& response) {
    order.push_back(Parse(response)["url"]);
    client.Cancel(1'000'000);  // unknown ids are ignored
    // Started from inside a callback, so the client's set of requests changes while Poll is
    // delivering.
    client.Get(Url("/echo?step=2"), 0, [&](const HttpResponse& next) { order.push_back(Parse(next)["url"]); });
  });
  EXPECT_NE(self, 0u);
  ASSERT_TRUE(PollUntil(client, [&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"/echo?step=1", "/echo?step=2"}));

  std::optional<HttpResponse> rejected;
  client.PostJson(Url("/echo"), "{}", {{"X-Evil", "a\r\nInjected: yes"}}, 0,
                  [&](const HttpResponse& response) { rejected = response; });
  // The header is bad from the start, yet PostJson returns without calling back; the failure comes
  // with a later Poll.
  EXPECT_FALSE(rejected.has_value());
  ASSERT_TRUE(PollUntil(client, [&] { return rejected.has_value(); }));
  EXPECT_EQ(rejected->error, "Invalid HTTP header");
  EXPECT_EQ(rejected->status, 0);
}

TEST_F(HttpClientTest, GetPictureDecodesPngAndJpegOrGivesNoPicture) {
  struct Case {
    std::string url;
    // A width of 0 marks a case in which the callback must deliver no picture.
    int width;
    int height;
  };
  const std::vector<Case> cases = {
      {Url("/png"), 3, 2},
      {Url("/redirect?to=/png"), 3, 2},
      {Url("/jpeg"), 16, 8},
      {Url("/garbage"), 0, 0},
      {Url("/status?code=404"), 0, 0},
      {"http://127.0.0.1:" + std::to_string(UnusedPort()) + "/avatar.png", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    bool called = false;
    PicturePtr picture;
    std::string name;
    client.GetPicture(c.url, "facebook", [&](PicturePtr p, const std::string& n) {
      called = true;
      picture = std::move(p);
      name = n;
    });
    ASSERT_TRUE(PollUntil(client, [&] { return called; }));
    EXPECT_EQ(name, "facebook");
    if (c.width == 0) {
      EXPECT_EQ(picture, nullptr);
      continue;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->name, "facebook");
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    EXPECT_EQ(picture->pivotX, 0.5f);
    EXPECT_EQ(picture->pivotY, 0.5f);
    EXPECT_EQ(picture->pixelsPerUnit, 100.0f);
    // Four bytes per pixel with no row padding: 3 x 2 pixels give 24 bytes.
    ASSERT_EQ(picture->rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
  }
}

TEST_F(HttpClientTest, DownloadedPicturesKeepTheirPixels) {
  std::map<std::string, PicturePtr> pictures;
  // The path doubles as the name, so the answers can be told apart in whatever order they arrive.
  for (const char* path : {"/png", "/jpeg"})
    client.GetPicture(Url(path), path, [&](PicturePtr p, const std::string& name) { pictures[name] = std::move(p); });
  ASSERT_TRUE(PollUntil(client, [&] { return pictures.size() == 2; }));
  ASSERT_NE(pictures["/png"], nullptr);
  ASSERT_NE(pictures["/jpeg"], nullptr);
  auto pixel = [](const Picture& p, int x, int y) {
    // Rows lie one after another: pixel (2, 1) of the 3-wide picture starts at (1 * 3 + 2) * 4 =
    // 20.
    const auto* at = &p.rgba[static_cast<std::size_t>((y * p.width + x) * 4)];
    return std::vector<int>{at[0], at[1], at[2], at[3]};
  };
  const Picture& png = *pictures["/png"];
  EXPECT_EQ(pixel(png, 0, 0), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(png, 2, 0), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(png, 0, 1), (std::vector<int>{255, 255, 255, 255}));
  // Half-transparent pixel with its colours unchanged, so they are not multiplied by alpha; that
  // would give about 5, 10, 15.
  EXPECT_EQ(pixel(png, 2, 1), (std::vector<int>{10, 20, 30, 128}));
  const std::vector<int> middle = pixel(*pictures["/jpeg"], 8, 4);
  // JPEG is lossy, so the colours get a tolerance; the format has no alpha, so that must be
  // exactly 255.
  EXPECT_NEAR(middle[0], 200, 8);
  EXPECT_NEAR(middle[1], 100, 8);
  EXPECT_NEAR(middle[2], 50, 8);
  EXPECT_EQ(middle[3], 255);
}

// However large a picture is drawn, it is kept at the size it is shown at, and a file past what a
// profile picture can be is not taken at all.
TEST_F(HttpClientTest, APictureCostsNoMoreThanTheSizeItIsShownAt) {
  constexpr int SHOWN = PictureDecoder::SHOWN_SIDE;
  // Padding of the full limit puts the file over it, while 4096 bytes less leaves room for the
  // small picture itself.
  const std::string padding = std::to_string(PictureDecoder::MAX_BYTES);
  const std::string lessPadding = std::to_string(PictureDecoder::MAX_BYTES - 4096);
  struct Case {
    std::string path;
    int width;
    int height;
  };
  // The longer side is reduced to SHOWN and the other in proportion: 4096 x 1024 is 4 to 1, hence
  // SHOWN / 4. A side of 100 stays 100, so small pictures are not enlarged.
  const std::vector<Case> cases = {
      {"/pattern-png?side=4096", SHOWN, SHOWN},
      {"/pattern-png?side=4096&height=1024", SHOWN, SHOWN / 4},
      {"/pattern-png?side=1024&height=4096", SHOWN / 4, SHOWN},
      {"/pattern-png?side=100", 100, 100},
      {"/pattern-png?side=16&padding=" + lessPadding, 16, 16},
      {"/pattern-png?side=16&padding=" + padding, 0, 0},
  };
  std::map<std::string, PicturePtr> pictures;
  // Counts null pictures too, so the wait also ends for the case that must be refused.
  std::size_t answered = 0;
  for (const Case& c : cases)
    client.GetPicture(Url(c.path), c.path, [&](PicturePtr picture, const std::string& name) {
      pictures[name] = std::move(picture);
      ++answered;
    });
  ASSERT_TRUE(PollUntil(client, [&] { return answered == cases.size(); }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 40));
    const PicturePtr& picture = pictures[c.path];
    if (c.width == 0) {
      EXPECT_EQ(picture, nullptr);
      continue;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    EXPECT_EQ(picture->rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
  }
  // The reduced picture is the average of what it stands for: a corner holds the pattern's corner.
  const PicturePtr& large = pictures["/pattern-png?side=4096"];
  ASSERT_NE(large, nullptr);
  const auto pixel = [&large](int x, int y) {
    const std::uint8_t* at = &large->rgba[static_cast<std::size_t>((y * large->width + x) * 4)];
    return std::vector<int>{at[0], at[1], at[2], at[3]};
  };
  EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 128, 255}));
  // Red and green differ between the two corners, so a picture mirrored in either direction would
  // fail here.
  EXPECT_EQ(pixel(SHOWN - 1, SHOWN - 1), (std::vector<int>{255, 255, 128, 255}));
}

}  // namespace
}  // namespace ludo
