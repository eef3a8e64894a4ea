#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "app/GameParts.h"
#include "host/SocketHttpClient.h"
#include "host/ServerSession.h"
#include "menu/MainMenuController.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "support/DevServer.h"
#include "support/RealTime.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// Real servers answer in real time, so every wait here is bounded by this many wall seconds.
constexpr double WAIT_LIMIT = 20;
constexpr const char* SUB_SCREENS = "MainMenu/Canvas/Layer1/Registration/Layer/";

// The whole program against the devserver, started as a player starts it, with the real HTTP
// client; each app can be pointed at a store file so that a second one plays a restart. Each start
// shows the splash in real time, so a test here takes several seconds.
class SignInIntegrationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<DevServer>();
    if (!server->Start()) startError = server->Error();
  }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    ASSERT_TRUE(startError.empty()) << startError;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    storePath = std::filesystem::temp_directory_path() /
                (std::string("ludo-signin-") + info->name() + "-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(storePath);
  }
  void TearDown() override {
    app.reset();
    std::filesystem::remove(storePath);
  }

  // Starts a new program on the store file; the earlier one (if any) is shut down first, and its
  // credentials carry over as they would on the device.
  void Launch(const std::string& deviceId = "test-device-id") {
    std::optional<CredentialStore> kept;
    if (app) kept = app->credentials;
    app.reset();
    app = std::make_unique<TestApp>(std::string(LUDO_SOURCE_DIR) + "/assets/templates", storePath.string());
    if (kept) app->credentials = *kept;
    app->config = server->Config("{}");
    app->device.details.id = deviceId;
    app->world.Services().Provide<HttpClient>(http);
    FollowRealTime(*app);
    app->beforeFrame.push_back([this] { http.Poll(); });
    RegisterGameParts(app->registry, app->resources, app->templates);
    StartGame(app->world);
  }

  [[nodiscard]] MainMenuController* Menu() const { return app->Service<MainMenuController>(); }
  bool WaitFor(MainMenuScreens screen) {
    return app->RunUntil([&] { return Menu() && Menu()->IsScreenActive(screen); }, WAIT_LIMIT);
  }
  bool WaitForSubScreen(const std::string& name) {
    return app->RunUntil([&] { return app->Find(SUB_SCREENS + name) != nullptr; }, WAIT_LIMIT);
  }
  [[nodiscard]] std::string HomeText(const std::string& name) const {
    Node* home = Menu() ? Menu()->GetScreen(MainMenuScreens::MainMenu) : nullptr;
    Node* node = home ? home->FindDeep(name) : nullptr;
    return node && node->Get<Text>() ? node->Get<Text>()->text : "<none>";
  }
  void TapAndSettle(const std::string& path) {
    ASSERT_TRUE(app->Tap(path)) << path;
    app->RunFor(0.6);
  }
  void TapMessageButton(const std::string& name) {
    Node* message = Menu()->GetScreen(MainMenuScreens::Message);
    Node* button = message ? message->FindDeep(name) : nullptr;
    ASSERT_NE(button, nullptr) << name;
    TapAndSettle(button->Path());
  }
  // Types the code the server sent to the number on the pad and submits it.
  void EnterOtp(const std::string& mobile) {
    ASSERT_TRUE(WaitForSubScreen("OTP_Verification"));
    // The code is issued by a post sent alongside the screen change; its answer means it exists.
    ASSERT_TRUE(app->RunUntil([&] { return http.InFlight() == 0; }, WAIT_LIMIT));
    app->RunFor(0.6);
    const std::optional<std::string> otp = server->Otp(mobile);
    ASSERT_TRUE(otp.has_value()) << mobile;
    for (char digit : *otp) ASSERT_TRUE(app->Tap(std::string(SUB_SCREENS) + "OTP_Verification/Pad/" + digit));
    app->RunFor(0.6);
    TapAndSettle(std::string(SUB_SCREENS) + "OTP_Verification/Submit");
  }
  void SignUpByPhone(const std::string& name, const std::string& mobile) {
    ASSERT_TRUE(WaitForSubScreen("Login"));
    app->RunFor(0.6);
    TapAndSettle(std::string(SUB_SCREENS) + "Login/Register");
    ASSERT_TRUE(WaitForSubScreen("Registration"));
    app->RunFor(0.6);
    ASSERT_TRUE(app->Type(std::string(SUB_SCREENS) + "Registration/Bg/Name", name));
    ASSERT_TRUE(app->Type(std::string(SUB_SCREENS) + "Registration/Bg/Mobile", mobile));
    TapAndSettle(std::string(SUB_SCREENS) + "Registration/Submit");
    EnterOtp(mobile);
  }

  static inline std::unique_ptr<DevServer> server;
  static inline std::string startError;
  // The client outlives each app, whose teardown cancels what is still in flight.
  SocketHttpClient http;
  std::unique_ptr<TestApp> app;
  std::filesystem::path storePath;
};

TEST_F(SignInIntegrationTest, GuestSignInLandsOnHomeSignedInButWithoutWelcomeMoney) {
  Launch();
  ASSERT_TRUE(WaitForSubScreen("Login"));
  app->RunFor(0.6);
  TapAndSettle(std::string(SUB_SCREENS) + "Login/Google");
  ASSERT_TRUE(WaitFor(MainMenuScreens::MainMenu));
  EXPECT_TRUE(HomeText("UserName").starts_with("Guest")) << HomeText("UserName");
  EXPECT_FALSE(app->credentials.Get(ServerSession::CREDENTIAL).empty()) << "the guest's session is kept";
  // The welcome money waits until the guest proves a mobile number of its own.
  EXPECT_EQ(HomeText("Balance"), "0.00");
}

TEST_F(SignInIntegrationTest, PhoneSignUpThenRestartSignsInSilently) {
  const std::string mobile = "9876511111";
  Launch();
  SignUpByPhone("Meera", mobile);
  ASSERT_TRUE(WaitFor(MainMenuScreens::MainMenu));
  EXPECT_EQ(HomeText("UserName"), "Meera");
  // The welcome credit every new account gets from the server.
  EXPECT_EQ(HomeText("Balance"), "100.00");

  Launch();
  ASSERT_TRUE(WaitFor(MainMenuScreens::MainMenu));
  EXPECT_FALSE(Menu()->IsScreenActive(MainMenuScreens::Registration));
  EXPECT_EQ(HomeText("UserName"), "Meera");
  EXPECT_EQ(HomeText("Balance"), "100.00");
}

TEST_F(SignInIntegrationTest, SecondDeviceTakesTheAccountOverAfterTheQuestionAndOtp) {
  const std::string mobile = "9876522222";
  Launch("first-device");
  SignUpByPhone("Kiran", mobile);
  ASSERT_TRUE(WaitFor(MainMenuScreens::MainMenu));

  // A new device: nothing stored, another device id.
  app.reset();
  std::filesystem::remove(storePath);
  Launch("second-device");
  ASSERT_TRUE(WaitForSubScreen("Login"));
  app->RunFor(0.6);
  ASSERT_TRUE(app->Type(std::string(SUB_SCREENS) + "Login/Bg/Mobile", mobile));
  TapAndSettle(std::string(SUB_SCREENS) + "Login/Submit");
  ASSERT_TRUE(WaitFor(MainMenuScreens::Message));
  TapMessageButton("Yes");
  EnterOtp(mobile);
  ASSERT_TRUE(WaitFor(MainMenuScreens::MainMenu));
  EXPECT_EQ(HomeText("UserName"), "Kiran");
}

}  // namespace
}  // namespace ludo
