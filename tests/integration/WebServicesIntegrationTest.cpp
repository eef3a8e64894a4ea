/*
 * Sends requests through WebServices over a real socket client to a running devserver and checks
 * what the caller gets back: accounts and sessions, refusals, a dead port, a retry after a timeout
 * and a server error. The server is started once for the suite, while each test gets an app and a
 * WebServices of its own from Wire. Call turns the handler's callback into a returned Outcome by
 * running app frames, and a hook before every frame polls the client, which is how the bytes move
 * on. A test that needs other settings calls Wire again before its first Call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/SocketHttpClient.h"
#include "host/ServerSession.h"
#include "net/RequestRecords.h"
#include "net/WebServices.h"
#include "support/DevServer.h"
#include "support/LogCapture.h"
#include "support/RealTime.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

using nlohmann::json;

// Seconds that Call waits for a handler. It lies well above the 6 second delay used below, so
// reaching it means that no answer came, not that one was slow.
constexpr double ANSWER_LIMIT = 20;

// What one request handed to its handler. A refusal by the server has a body and no error; a
// failed transport has an error and no body.
struct Outcome {
  std::string response;
  std::string error;
  double seconds = 0;  // from the call to the handler
  // Parsing does not throw: text that is not JSON gives a discarded value. Asking that value for a
  // member does throw, so use this where a body is expected.
  [[nodiscard]] json Answer() const { return json::parse(response, nullptr, false); }
};

// WebServices with the real HTTP client against the devserver, in real time.
class WebServicesIntegrationTest : public ::testing::Test {
 protected:
  // A failed start is only remembered here; SetUp then reports it as the failure of each test.
  static void SetUpTestSuite() {
    server = std::make_unique<DevServer>();
    if (!server->Start()) startError = server->Error();
  }
  static void TearDownTestSuite() { server.reset(); }

  // A fatal failure here makes gtest skip the test body, so no test runs with a null `web`.
  void SetUp() override {
    ASSERT_TRUE(startError.empty()) << startError;
    Wire("{}");
  }

  // Builds a fresh app and points `web` into it. A second call destroys the earlier app with its
  // WebServices. The configuration and the HttpClient are in place before WebServices is added to
  // the tree.
  void Wire(const std::string& overrides) {
    app = std::make_unique<TestApp>();
    app->config = server->Config(overrides);
    app->world.Services().Provide<HttpClient>(http);
    FollowRealTime(*app);
    app->beforeFrame.push_back([this] { http.Poll(); });
    web = &app->world.PersistentRoot().AddChild("WebServices").Add<WebServices>();
  }

  // Runs frames until the handler has set `outcome` or the limit has passed. The seconds are
  // measured on the app's clock, which Wire ties to real time.
  Outcome Call(RequestType type, const std::string& body) {
    std::optional<Outcome> outcome;
    const double start = app->Now();
    web->SendRequest(web->Life(), type, body, true, true,
                     [&](RequestType, const std::string& response, bool, const std::string& error) {
                       outcome = Outcome{response, error, app->Now() - start};
                     });
    EXPECT_TRUE(app->RunUntil([&] { return outcome.has_value(); }, ANSWER_LIMIT)) << RequestTypeName(type);
    // After a timeout the caller still gets an Outcome, with an error text, so its own checks run
    // on instead of reading an empty optional.
    return outcome.value_or(Outcome{"", "no answer", 0});
  }

  // Static, because SetUpTestSuite runs before any test object exists.
  static inline std::unique_ptr<DevServer> server;
  static inline std::string startError;
  // The client outlives the app, whose teardown cancels what is still in flight.
  SocketHttpClient http;
  std::unique_ptr<TestApp> app;
  // Owned by the app's node tree and replaced by each Wire, so do not keep a copy across one.
  WebServices* web = nullptr;
};

TEST_F(WebServicesIntegrationTest, PhoneSignUpOtpAndLoginOpenASessionThatAccountOperationsNeed) {
  LogCapture log;
  // The server is shared by the suite, so each test that logs in uses a number of its own, ending
  // in 1, 2 or 3.
  const std::string mobile = "9876500001";
  const std::string name = "राहुल Kumar";
  const std::string device = app->device.Details().id;
  const Outcome signUp = Call(RequestType::Registration,
                              ToJson(RegistrationData{name, mobile, std::nullopt, device, "test-device", "TestOS 1",
                                                      "4096", "test-model", "test-cpu", std::nullopt, "phone"}));
  ASSERT_EQ(signUp.error, "");
  ASSERT_EQ(signUp.Answer().value("status", 0), 1) << signUp.response;
  EXPECT_EQ(signUp.Answer()["result"].value("name", ""), name) << "a Hindi name arrives whole";

  // The devserver itself tells the code it issued, in place of a text message on a phone.
  const std::optional<std::string> otp = server->Otp(mobile);
  ASSERT_TRUE(otp.has_value());
  const Outcome verified = Call(RequestType::OtpVerification, ToJson(OTPData{mobile, *otp}));
  ASSERT_EQ(verified.Answer().value("status", 0), 1) << verified.response;

  const Outcome login = Call(RequestType::Login, ToJson(LoginData{mobile, std::nullopt, "phone", device}));
  EXPECT_EQ(login.error, "");
  EXPECT_EQ(login.Answer().value("status", 0), 1) << login.response;
  EXPECT_EQ(login.Answer()["result"].value("mobile", ""), mobile);
  const std::string token = app->credentials.Get(ServerSession::CREDENTIAL);
  ASSERT_EQ(token, login.Answer().value("sessionToken", "")) << "the sign-in's token is kept";

  // The account's statistics are read with the session, and refused without it.
  const std::string userId = login.Answer()["result"].value("userId", "");
  const std::string progress = ToJson(UserIdData{userId});
  EXPECT_EQ(Call(RequestType::GetplayerProgressData, progress).Answer().value("status", 0), 1);
  // The stored token is all that changes between the two calls, so the refusal comes from the
  // missing session and not from the request body.
  app->credentials.Delete(ServerSession::CREDENTIAL);
  const Outcome refused = Call(RequestType::GetplayerProgressData, progress);
  EXPECT_EQ(refused.Answer().value("message", ""), "Please login to continue.") << refused.response;
  EXPECT_EQ(log.Text().find(token), std::string::npos) << "the token is never logged";
}

TEST_F(WebServicesIntegrationTest, RefusedLoginIsAnAnswerNotAnError) {
  const Outcome login = Call(RequestType::Login, ToJson(LoginData{"9876500002", std::nullopt, "phone", "nobody"}));
  EXPECT_EQ(login.error, "");
  // The default of 1 makes an answer without a status fail this check.
  EXPECT_EQ(login.Answer().value("status", 1), 0) << login.response;
  EXPECT_EQ(login.Answer().value("message", ""), "Data not found");
}

// Nothing listens on port 1: the real transport fails at once, in words of its own that players
// never see.
TEST_F(WebServicesIntegrationTest, AServerThatIsDownIsReportedInThePipelinesWords) {
  Wire(R"({"urls":{"BASE_URL":"http://127.0.0.1:1"}})");
  const Outcome login = Call(RequestType::Login, ToJson(LoginData{"9876500003", std::nullopt, "phone", "device"}));
  EXPECT_EQ(login.response, "");
  EXPECT_EQ(login.error, WebServices::SERVER_NOT_REACHABLE);
  EXPECT_LT(login.seconds, 5) << "a refused connection is not waited out";
}

TEST_F(WebServicesIntegrationTest, SlowFirstAnswerIsReplacedByTheRetry) {
  Wire(R"({"webServices":{"timeOutLimitMs":1000}})");
  // The fault is used up by the first send. That send times out after 1000 ms and the second is
  // answered normally, so the total must lie between 1 and 6 seconds.
  ASSERT_TRUE(server->SetFault(R"({"path":"/getGameVersion","mode":"delay","ms":6000,"times":1})"));
  const Outcome version = Call(RequestType::GetGameVersion, "{}");
  EXPECT_EQ(version.error, "");
  EXPECT_EQ(version.Answer().value("status", 0), 1) << version.response;
  EXPECT_GE(version.seconds, 1.0) << "answered by the second send, after the first timed out";
  EXPECT_LT(version.seconds, 6.0) << "not the delayed first answer";
}

TEST_F(WebServicesIntegrationTest, ServerErrorReachesTheHandlerAtOnce) {
  // Only one request gets the 500. A second send would be answered normally, so the error below
  // also shows that this status is not retried.
  ASSERT_TRUE(server->SetFault(R"({"path":"/getSettings","mode":"status","status":500,"times":1})"));
  const Outcome settings = Call(RequestType::GetSettings, "{}");
  EXPECT_EQ(settings.response, "");
  EXPECT_EQ(settings.error, WebServices::SERVER_NOT_REACHABLE) << "the status line is for the log";
  EXPECT_LT(settings.seconds, 5.0);
}

}  // namespace
}  // namespace ludo
