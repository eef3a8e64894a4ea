/*
 * Drives WebServices through TestApp, with a fake HTTP client and a network that can be switched
 * off. A test sends a request on behalf of a caller node, answers or fails it by its id or its
 * place in the list of sent requests, runs frames, and then looks at what the handler heard and
 * what was sent. The parameterised suites play a table of outcomes and a table of bodies through
 * the same fixture. Later tests cover the destruction of the caller or of the pipeline itself,
 * what may reach the log, and how the session token travels with requests.
 */
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <ostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "net/ServerAddresses.h"
#include "net/WebServices.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// One call of a response handler, with the arguments as they arrived. `at` is the app's clock when
// the call came; Play later turns it into seconds since the start of the request.
struct HandlerCall {
  RequestType type;
  std::string response;
  bool isShowErrorMessage;
  std::string error;
  double at;
};

class WebServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    web = &app.world.PersistentRoot().AddChild("WebServices").Add<WebServices>();
    caller = &app.world.SceneRoot().AddChild("Caller");
  }

  // The screen that asks; a test destroys it to see what reaches a caller that is gone.
  [[nodiscard]] LifeHandle Owner() const { return caller->Life(); }

  // Captures the fixture and not the caller node, so a call that comes after the caller is
  // destroyed would still be recorded and make the test fail instead of touching freed memory.
  ServerResponseHandler Recorder() {
    return [this](RequestType type, const std::string& response, bool show, const std::string& error) {
      calls.push_back({type, response, show, error, app.Now()});
    };
  }

  TestApp app;
  WebServices* web = nullptr;
  Node* caller = nullptr;
  std::vector<HandlerCall> calls;
};

TEST_F(WebServicesTest, PostsTheBodyToTheAddressOfItsTypeWithTheOneHeader) {
  EXPECT_EQ(WebServices::instance, web);
  EXPECT_EQ(app.Service<RestPipeline>(), web);
  web->SendRequest(Owner(), RequestType::GetSettings, "{}", true, true, Recorder());
  ASSERT_EQ(app.http.Requests().size(), 1u);
  const FakeHttpRequest& sent = app.http.Requests()[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, "http://127.0.0.1:3001/getSettings");
  EXPECT_EQ(sent.headers, (HttpHeaders{{"Content-Type", "application/json"}}));
  EXPECT_EQ(sent.body, "{}");

  app.http.Respond(sent.id, 200, R"({"status":1})");
  app.RunFrame();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].type, RequestType::GetSettings);
  EXPECT_EQ(calls[0].response, R"({"status":1})");
  EXPECT_TRUE(calls[0].isShowErrorMessage);
  EXPECT_EQ(calls[0].error, "");
}

// What the server does with one send: stays silent, answers, answers with an HTTP error or the
// connection fails, `after` seconds after that send started.
struct Reply {
  enum Kind { Silent, Answer, Status, Broken } kind = Silent;
  double after = 0;
  std::string text;  // the answer, or the transport's error text
  int status = 200;
};

// A send without an entry in `replies` stays silent, so an empty list means that nothing is
// answered. `response` and `error` are what the handler should receive; `sends` counts the HTTP
// requests, which is 0 when the network is missing and 2 after a retry.
struct FailureCase {
  const char* name;
  RequestType type;
  bool isRetry;
  bool online;
  std::vector<Reply> replies;  // one per send
  std::string response;
  std::string error;
  double at;  // when the handler hears, in seconds after the call
  std::size_t sends;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class WebServicesFailureTest : public WebServicesTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  // Plays the replies until the handler has heard, then as long again as both sends could last,
  // to see that nothing more happens.
  void Play(const FailureCase& c) {
    const double start = app.Now();
    // Two full waits and five seconds to spare: 2 * 15 + 5 = 35 for Login, and 2 * 200 + 5 = 405
    // for the KYC types, which is more than the 400 after which two silent KYC sends end.
    const double quiet = 2 * web->GetAPIDelayTime(c.type) + 5;
    // Made to be run again and again while time passes: each run answers the sends whose time has
    // come and tells whether the handler has been called. A retry shows up as a second request and
    // is matched with the second reply.
    auto step = [&] {
      const auto& sent = app.http.Requests();
      for (std::size_t i = 0; i < sent.size() && i < c.replies.size(); ++i) {
        const Reply& reply = c.replies[i];
        // The delay counts from the start of that send and not of the whole request, so a reply of
        // 10 to a retry sent at 15 falls due at 25.
        if (reply.kind == Reply::Silent || app.Now() < MicrosToSeconds(sent[i].startedAt) + reply.after) continue;
        // A send the pipeline gave up on is no longer pending; these calls then do nothing.
        if (reply.kind == Reply::Broken) {
          app.http.Fail(sent[i].id, reply.text);
        } else {
          app.http.Respond(sent[i].id, reply.kind == Reply::Status ? reply.status : 200, reply.text);
        }
      }
      return !calls.empty();
    };
    ASSERT_TRUE(app.RunUntil(step, quiet)) << "the handler never heard";
    const double heard = app.Now();
    // The replies go on being played here, so an answer that falls due after the outcome, or a
    // second outcome, would show up as another call. The result of this run is not checked, since
    // the count of calls below decides.
    app.RunUntil([&] { return step() && app.Now() > heard + quiet; }, quiet + 1);
    ASSERT_EQ(calls.size(), 1u) << "one handler call per request";
    calls[0].at -= start;
  }
};

TEST_P(WebServicesFailureTest, ReportsEachOutcomeOnceAtItsTime) {
  const FailureCase& c = GetParam();
  app.network.SetReachable(c.online);
  web->SendRequest(Owner(), c.type, "{}", true, c.isRetry, Recorder());
  Play(c);
  // A failed ASSERT inside Play leaves just that function, so without this check the lines below
  // would read calls[0] from an empty vector.
  if (HasFatalFailure()) return;
  EXPECT_EQ(calls[0].type, c.type);
  EXPECT_EQ(calls[0].response, c.response);
  EXPECT_EQ(calls[0].error, c.error);
  EXPECT_NEAR(calls[0].at, c.at, 0.05);
  EXPECT_EQ(app.http.Requests().size(), c.sends);
  EXPECT_EQ(app.http.InFlight(), 0u) << "a timed-out send is not left running";
}

const std::string NOT_REACHABLE = WebServices::SERVER_NOT_REACHABLE;
const std::string NO_INTERNET = WebServices::NO_INTERNET;

// The expected times follow from the time limit: Login waits 15 seconds per send, so a retry
// answered after 2 is heard at 17 and two silent sends end at 30. In the late-answer case the
// first reply falls due at 20, when its send was given up at 15, and the retry's reply comes at 15
// + 10 = 25. A retry follows a timeout; an HTTP error or a broken connection ends the request at
// once, even with isRetry set. The names become parts of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, WebServicesFailureTest,
    ::testing::Values(
        FailureCase{"Answered", RequestType::Login, true, true, {{Reply::Answer, 1, "ok"}}, "ok", "", 1, 1},
        FailureCase{"FirstSendTimesOutRetryAnswers",
                    RequestType::Login,
                    true,
                    true,
                    {{Reply::Silent}, {Reply::Answer, 2, "second"}},
                    "second",
                    "",
                    17,
                    2},
        FailureCase{"BothSendsTimeOut", RequestType::Login, true, true, {}, "", NOT_REACHABLE, 30, 2},
        FailureCase{"LateAnswerOfTheTimedOutSendIsIgnored",
                    RequestType::Login,
                    true,
                    true,
                    {{Reply::Answer, 20, "late"}, {Reply::Answer, 10, "fresh"}},
                    "fresh",
                    "",
                    25,
                    2},
        FailureCase{"WithoutRetryOneSend", RequestType::Login, false, true, {}, "", NOT_REACHABLE, 15, 1},
        FailureCase{"KycWaits200SecondsPerSend", RequestType::SetKycDetails, true, true, {}, "", NOT_REACHABLE, 400,
                    2},
        FailureCase{"KycAnsweredAfterMoreThan15Seconds",
                    RequestType::GetKycDetails,
                    true,
                    true,
                    {{Reply::Answer, 100, "kyc"}},
                    "kyc",
                    "",
                    100,
                    1},
        FailureCase{"NoNetworkNoSend", RequestType::Login, true, false, {}, "", NO_INTERNET, 2, 0},
        FailureCase{"Http500AtOnceWithoutRetry",
                    RequestType::Login,
                    true,
                    true,
                    {{Reply::Status, 0.5, R"({"status":0})", 500}},
                    "",
                    NOT_REACHABLE,
                    0.5,
                    1},
        FailureCase{"TransportFailureAtOnceWithoutRetry",
                    RequestType::Login,
                    true,
                    true,
                    {{Reply::Broken, 0.5, "Failed to connect to 127.0.0.1 port 3001: Couldn't connect to server"}},
                    "",
                    NOT_REACHABLE,
                    0.5,
                    1},
        FailureCase{"HttpErrorOfTheRetry",
                    RequestType::Login,
                    true,
                    true,
                    {{Reply::Silent}, {Reply::Status, 1, "", 404}},
                    "",
                    NOT_REACHABLE,
                    16,
                    2}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

// The network is looked at again before the retry. The first send runs out at 15, the network is
// gone by then, and the wait of two seconds before giving up brings the end to 17. The one request
// in the list is the first send.
TEST_F(WebServicesTest, NetworkLostBeforeTheRetryEndsTheRequestTwoSecondsLater) {
  web->SendRequest(Owner(), RequestType::Login, "{}", true, true, Recorder());
  app.RunFor(14.9);
  app.network.SetReachable(false);
  ASSERT_TRUE(app.RunUntil([&] { return !calls.empty(); }, 5));
  EXPECT_EQ(calls[0].error, NO_INTERNET);
  EXPECT_NEAR(calls[0].at, 17, 0.05);
  EXPECT_EQ(app.http.Requests().size(), 1u);
}

TEST_F(WebServicesTest, WithoutNetworkAQuietRequestStillEndsWithItsFlagOff) {
  app.network.SetReachable(false);
  web->SendRequest(Owner(), RequestType::GetSettings, "{}", false, true, Recorder());
  app.RunFor(3);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].error, NO_INTERNET);
  EXPECT_FALSE(calls[0].isShowErrorMessage);
}

TEST_F(WebServicesTest, RequestsInFlightAtOnceGetTheirOwnAnswers) {
  std::vector<std::string> answers;
  auto keep = [&](RequestType type, const std::string& response, bool, const std::string&) {
    answers.push_back(std::string(RequestTypeName(type)) + "=" + response);
    // A handler may start the next request itself.
    if (type == RequestType::GetSettings) web->SendRequest(Owner(), RequestType::GetSpinPrices, "{}", true, true, nullptr);
  };
  web->SendRequest(Owner(), RequestType::GetGameVersion, "{}", true, true, keep);
  web->SendRequest(Owner(), RequestType::GetSettings, "{}", true, true, keep);
  // Answered in the reverse order of sending: index 1 is GetSettings and index 0 is
  // GetGameVersion. The handler sends GetSpinPrices while the GetSettings answer is being
  // delivered, and that request becomes index 2.
  app.http.RespondAt(1, 200, "settings");
  app.RunFrame();
  app.http.RespondAt(0, 200, "version");
  app.RunFrame();
  EXPECT_EQ(answers, (std::vector<std::string>{"GetSettings=settings", "GetGameVersion=version"}));
  ASSERT_EQ(app.http.Requests().size(), 3u);
  EXPECT_EQ(app.http.Requests()[2].url, ServerAddresses(app.config).GAME_URLS()[IndexOf(RequestType::GetSpinPrices)]);
  // Without a handler the request still runs to its end.
  app.RunFor(31);
  // GetSpinPrices gets no answer, so it is sent again after 15 seconds, which makes the fourth
  // request, and given up after 30. The 31 seconds are just enough to see that end.
  EXPECT_EQ(app.http.Requests().size(), 4u);
  EXPECT_EQ(app.http.InFlight(), 0u);
}

struct BodyCase {
  const char* name;
  std::string given;
  std::string sent;
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class WebServicesBodyTest : public WebServicesTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(WebServicesBodyTest, SendsPureAsciiThatMeansTheSameText) {
  const BodyCase& c = GetParam();
  web->SendRequest(Owner(), RequestType::UpdateProfile, c.given, true, true, Recorder());
  ASSERT_EQ(app.http.Requests().size(), 1u);
  const std::string& body = app.http.Requests()[0].body;
  EXPECT_EQ(body, c.sent);
  // Where char is signed, a byte such as 0xc3 would be negative and pass the comparison; the cast
  // makes it 195.
  for (const char ch : body) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
  const auto parsed = nlohmann::json::parse(body, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded());
  // The byte 0xff cannot occur in UTF-8, so that input is not valid JSON and parsing it here would
  // throw. Its expected body, with U+FFFD in place of the byte, is already compared above.
  if (c.given.find('\xff') == std::string::npos) {
    EXPECT_EQ(parsed, nlohmann::json::parse(c.given));
  }
}

// A character above U+FFFF needs two escapes: U+1F600 less 0x10000 is 0xF600, whose upper ten bits
// 0x3D give d83d and whose lower ten bits 0x200 give de00.
INSTANTIATE_TEST_SUITE_P(
    Bodies, WebServicesBodyTest,
    ::testing::Values(BodyCase{"Ascii", R"({"name":"Ravi \"R\" \\ K"})", R"({"name":"Ravi \"R\" \\ K"})"},
                      BodyCase{"Devanagari", "{\"name\":\"राम\"}", R"({"name":"\u0930\u093e\u092e"})"},
                      BodyCase{"LatinAndTamil", "{\"name\":\"José முருகன்\"}",
                               R"({"name":"Jos\u00e9 \u0bae\u0bc1\u0bb0\u0bc1\u0b95\u0ba9\u0bcd"})"},
                      BodyCase{"AboveUffff", "{\"name\":\"A😀\"}", R"({"name":"A\ud83d\ude00"})"},
                      BodyCase{"NotUtf8", "{\"name\":\"a\xff\"}", R"({"name":"a\ufffd"})"}),
    [](const ::testing::TestParamInfo<BodyCase>& param) { return param.param.name; });

TEST_F(WebServicesTest, DestroyedWithRequestsInFlightCallsNoHandlerLater) {
  web->SendRequest(Owner(), RequestType::Login, "{}", true, true, Recorder());
  web->DownloadImage(Owner(), "http://127.0.0.1:3001/avatars/a.png", "facebook", [&](PicturePtr, const std::string&) {
    calls.push_back({});
  });
  app.RunFrame();
  web->GetNode().Destroy();
  app.RunFrame();
  EXPECT_EQ(WebServices::instance, nullptr);
  EXPECT_EQ(app.Service<RestPipeline>(), nullptr);
  EXPECT_EQ(app.http.InFlight(), 0u);
  // Forty seconds are longer than two waits of 15, so a timeout or a retry left behind by the
  // destroyed component would come out here.
  app.RunFor(40);
  EXPECT_TRUE(calls.empty());
}

// A screen that counts in its own memory what reaches it: a delivery after it is gone would write
// into freed memory, which AddressSanitizer reports.
class AskingScreen : public Behaviour {
 public:
  // Asks in four ways with the same owner, which gives the requests a fixed order: login, picture,
  // form, plain get. The handlers hold a raw `this`, so what keeps them from running too late is
  // the life handle passed with each request.
  void AskEverything(RestPipeline& web) {
    web.SendRequest(Life(), RequestType::Login, "{}", true, true,
                    [this](RequestType, const std::string&, bool, const std::string&) { ++heard; });
    web.DownloadImage(Life(), "http://127.0.0.1:3001/avatars/a.png", "facebook",
                      [this](PicturePtr, const std::string&) { ++heard; });
    web.PostForm(Life(), "http://127.0.0.1:3001/sendotp", {{"mobile", "9876543210"}},
                 [this](const HttpResponse&) { ++heard; });
    web.Get(Life(), "http://127.0.0.1:3001/getsociallink", 0, [this](const HttpResponse&) { ++heard; });
  }
  int heard = 0;
};

TEST_F(WebServicesTest, WhatAScreenAskedNeverReachesItOnceItIsGone) {
  AskingScreen& gone = caller->Add<AskingScreen>();
  AskingScreen& staying = app.world.SceneRoot().AddChild("Staying").Add<AskingScreen>();
  gone.AskEverything(*web);
  staying.AskEverything(*web);
  ASSERT_EQ(app.http.Requests().size(), 8u);
  app.RunFrame();
  caller->Destroy();
  app.RunFrame();
  app.RunFrame();
  EXPECT_EQ(app.http.Requests()[0].state, FakeHttpRequest::State::Cancelled) << "its request stops the frame after";

  // Indexes 0 to 3 belong to the screen that is gone, and 0 is already cancelled. The answers to 1
  // to 3 must therefore be swallowed, while 4 to 7 make up the four that the staying screen hears.
  for (std::size_t i = 1; i < 8; ++i) app.http.RespondAt(i, 200, "{}");
  app.RunFor(40);
  EXPECT_EQ(staying.heard, 4) << "the screen that stayed hears all of its own answers";
  EXPECT_EQ(app.http.Requests().size(), 8u) << "no retry is sent for the screen that went";
  EXPECT_EQ(web->InFlight(), 0u);
}

TEST_F(WebServicesTest, TheTransfersOfAScreenThatWentStopWithTheNextRequest) {
  caller->Add<AskingScreen>().AskEverything(*web);
  caller->Destroy();
  app.RunFrame();
  // This request becomes index 4. No frame runs between it and the checks, so the leftovers at 1
  // to 3 have to be cancelled by the time SendRequest returns. Index 0 is left out here, as the
  // test above covers the login request.
  web->SendRequest(web->Life(), RequestType::GetSettings, "{}", true, false, {});
  for (std::size_t i = 1; i < 4; ++i)
    EXPECT_EQ(app.http.Requests()[i].state, FakeHttpRequest::State::Cancelled) << app.http.Requests()[i].url;
  EXPECT_EQ(app.http.Requests()[4].state, FakeHttpRequest::State::Pending);
}

TEST_F(WebServicesTest, ARequestWaitingForTheNetworkEndsSilentlyWhenItsScreenGoes) {
  AskingScreen& gone = caller->Add<AskingScreen>();
  app.network.SetReachable(false);
  web->SendRequest(gone.Life(), RequestType::Login, "{}", true, true,
                   [&gone](RequestType, const std::string&, bool, const std::string&) { ++gone.heard; });
  app.RunFrame();
  caller->Destroy();
  // Without network nothing is sent and the request waits two seconds before it reports. The
  // caller goes during that wait, and three seconds show that it ends without touching `gone`,
  // which the handler holds by reference.
  app.RunFor(3);
  EXPECT_EQ(web->InFlight(), 0u);
  EXPECT_TRUE(app.http.Requests().empty());
}

TEST_F(WebServicesTest, DownloadImageHandsOverThePictureOrNothing) {
  std::vector<std::pair<PicturePtr, std::string>> got;
  auto keep = [&](PicturePtr picture, const std::string& name) { got.emplace_back(std::move(picture), name); };

  app.network.SetReachable(false);
  // Unlike SendRequest, which waits two seconds without network, this calls the handler before it
  // returns, so no frame is run before the check. The name passed in comes back as the second
  // argument, which lets one handler tell several pictures apart.
  web->DownloadImage(Owner(), "http://127.0.0.1:3001/avatars/a.png", "facebook", keep);
  ASSERT_EQ(got.size(), 1u) << "without network the handler runs at once";
  EXPECT_EQ(got[0].first, nullptr);
  EXPECT_EQ(got[0].second, "facebook");
  EXPECT_TRUE(app.http.Requests().empty());

  app.network.SetReachable(true);
  web->DownloadImage(Owner(), "http://127.0.0.1:3001/avatars/a.png", "facebook", keep);
  web->DownloadImage(Owner(), "http://127.0.0.1:3001/avatars/b.png", "aadharFront", keep);
  ASSERT_EQ(app.http.Requests().size(), 2u);
  EXPECT_EQ(app.http.Requests()[0].kind, HttpRequestKind::Picture);
  EXPECT_EQ(app.http.Requests()[0].url, "http://127.0.0.1:3001/avatars/a.png");
  auto picture = std::make_shared<Picture>();
  picture->name = "facebook";
  picture->width = picture->height = 1;
  picture->rgba = {1, 2, 3, 4};
  app.http.RespondPicture(app.http.Requests()[0].id, picture);
  // A successful status with a body that is no picture counts as a failure: the handler gets a
  // null pointer along with the name it asked with.
  app.http.Respond(app.http.Requests()[1].id, 200, "not a picture");
  app.RunFrame();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].first, picture);
  EXPECT_EQ(got[1].second, "facebook");
  EXPECT_EQ(got[2].first, nullptr);
  EXPECT_EQ(got[2].second, "aadharFront");
}

TEST_F(WebServicesTest, LogsNoBodyAndNoPrivateAnswer) {
  LogCapture log;
  const std::string aadhar = "123412341234";
  const std::string account = "000111222333444";
  web->SendRequest(Owner(), RequestType::SetKycDetails, R"({"aadharNo":")" + aadhar + R"("})", true, true, Recorder());
  web->SendRequest(Owner(), RequestType::GetKycDetails, R"({"userId":"7"})", true, true, Recorder());
  web->SendRequest(Owner(), RequestType::Login, R"({"password":"secret-pass"})", true, true, Recorder());
  const std::string kycAnswer = R"({"status":1,"result":{"aadharNo":")" + aadhar + R"(","accno":")" + account + R"("}})";
  const std::string longAnswer = R"({"status":1,"message":"Login successfully","result":")" + std::string(400, 'x') +
                                 R"(TAIL"})";
  app.http.RespondAt(0, 200, kycAnswer);
  app.http.RespondAt(1, 200, kycAnswer);
  app.http.RespondAt(2, 200, longAnswer);
  app.RunFrame();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].response, kycAnswer) << "the handler still gets the whole answer";

  const std::string text = log.Text();
  EXPECT_EQ(text.find(aadhar), std::string::npos) << text;
  EXPECT_EQ(text.find(account), std::string::npos) << text;
  EXPECT_EQ(text.find("secret-pass"), std::string::npos) << text;
  // For KYC answers the log gives the type, the status and the size in place of the text. Finding
  // this line also proves that the capture saw the answers, so the checks for absent text above do
  // not pass on an empty log.
  EXPECT_NE(text.find("Response Found requestCode = GetKycDetails (HTTP 200, " + std::to_string(kycAnswer.size()) +
                      " bytes)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Login successfully"), std::string::npos) << text;
  EXPECT_EQ(text.find("TAIL"), std::string::npos) << "long answers are shortened: " << text;
}

}  // namespace
}  // namespace ludo

namespace ludo {
namespace {

constexpr const char* TOKEN = "Zx9_Qm3-ab12CD34ef56GH78ij90KL12mn34OP56qr7";

std::string SignInAnswer() {
  return R"({"status":1,"message":"Login successfully","result":{"userId":"7"},"sessionToken":")" +
         std::string(TOKEN) + R"("})";
}

TEST_F(WebServicesTest, TheSessionASignInOpensGoesWithEveryLaterRequestAndIsNeverLogged) {
  LogCapture log;
  web->SendRequest(Owner(), RequestType::GetSettings, "{}", true, true, Recorder());
  web->SendRequest(Owner(), RequestType::Login, "{}", true, true, Recorder());
  app.http.RespondAt(1, 200, SignInAnswer());
  app.RunFrame();
  EXPECT_EQ(app.http.Requests()[0].headers, (HttpHeaders{{"Content-Type", "application/json"}}))
      << "no header to a server that issued no token";
  EXPECT_EQ(app.credentials.Get(ServerSession::CREDENTIAL), TOKEN);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].response, SignInAnswer()) << "the handler reads the answer as it came";

  // The pipeline's requests and a screen's own form post alike.
  const HttpHeaders bearer{{"Authorization", "Bearer " + std::string(TOKEN)}};
  web->SendRequest(Owner(), RequestType::GetKycDetails, R"({"userId":"7"})", true, true, Recorder());
  // Posted straight to the HTTP client, past the pipeline, and still expected with the bearer
  // header: the client has to add it, so code that builds its own requests need not know the
  // token.
  app.http.PostForm(ServerAddresses::Of(app.world.Services()).BASE_URL() + "/sendotp", {{"mobile", "9876543210"}}, 0, nullptr);
  const FakeHttpRequest& kyc = app.http.Requests()[2];
  EXPECT_EQ(kyc.headers, (HttpHeaders{{"Content-Type", "application/json"}, bearer[0]}));
  EXPECT_EQ(app.http.Requests()[3].headers, bearer);
  EXPECT_EQ(log.Text().find(TOKEN), std::string::npos) << log.Text();

  web->GetNode().Destroy();
  app.RunFrame();
  app.http.PostForm(ServerAddresses::Of(app.world.Services()).BASE_URL() + "/sendotp", {}, 0, nullptr);
  EXPECT_TRUE(app.http.Requests().back().headers.empty()) << "the pipeline takes its header source with it";
}

TEST_F(WebServicesTest, ASignInAnsweredAfterASignOutOpensNoSession) {
  app.session.KeepFrom(SignInAnswer(), app.session.Generation());
  web->SendRequest(Owner(), RequestType::Login, "{}", true, true, Recorder());
  // The order is the point of the test: the sign-out falls between the sending and the answer. The
  // handler still gets the whole answer, but the token in it must not open the session again.
  app.session.End(app.http);
  app.http.RespondAt(0, 200, SignInAnswer());
  app.RunFrame();
  EXPECT_FALSE(app.session.Active());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].response, SignInAnswer());
}

}  // namespace
}  // namespace ludo
