/*
 * Checks that the settings text decides which server and path a request goes to, and how long it
 * may wait for an answer. One test builds ServerAddresses straight from an AppConfig and compares
 * its table row by row; another follows the addresses through WebServices to the fake HTTP client,
 * where the recorded request shows the URL that was picked. The time limits are read from
 * GetAPIDelayTime without sending anything. Where a TestApp is used, its config is replaced before
 * WebServices is added, so the settings are in place whenever the component reads them.
 */
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <string>

#include "host/AppConfig.h"
#include "net/ServerAddresses.h"
#include "net/WebServices.h"
#include "runtime/ServiceRegistry.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// Every server on a base of its own, so that an operation sent to the wrong server shows.
constexpr const char* DISTINCT_BASES = R"({"urls":{
  "BASE_URL":"http://main:1/", "BASE_URL1":"http://main1:1", "SOCKET_BASE_URL":"http://game:2",
  "TOURNAMENT_BASE_URL":"http://tour:3", "AUXILIARY_BASE_URL":"http://aux",
  "PAYMENT_BASE_URL":"https://pay/PhpApis/index.php"}})";

TEST(ServerAddresses, EveryOperationHasTheAddressOfItsServerAndPath) {
  const ServerAddresses addresses(AppConfig::FromText(DISTINCT_BASES));
  // The rows stand in the numeric order of RequestType, because the loop below turns the index
  // into the type; a new type in the middle needs its row at the same place. Two rows end in
  // updateProfile, so a URL alone does not tell the type. No row uses the BASE_URL1 server.
  const char* const expected[REQUEST_TYPE_COUNT] = {
      "http://main:1/signUp",
      "http://main:1/login",
      "http://main:1/OtpVerify",
      "http://main:1/resendOtp",
      "http://main:1/forgotPassword",
      "http://main:1/updateDevice",
      "http://main:1/updateProfile",
      "http://main:1/changePassword",
      "http://aux/qx/PhpApis/index.php/Kyc/getKyc",
      "http://aux/qx/PhpApis/index.php/Kyc/addKyc",
      "http://main:1/transition",
      "http://main:1/purchaseDice",
      "http://game:2/getRoomDetails",
      "http://main:1/updateplayerProgress",
      "http://main:1/getplayerProgress",
      "http://main:1/support",
      "http://main:1/getItems",
      "https://pay/PhpApis/index.php/Withdraw/addWithdrawAmount",
      "http://aux/qx/PhpApis/index.php/Withdraw/addWithdrawAmount",
      "http://main:1/getadminPercent",
      "http://main:1/leaderboard",
      "http://main:1/getGameVersion",
      "http://main:1/getMaintainance",
      "http://main:1/updateProfile",
      "http://main:1/updateReferToBalance",
      "http://main:1/getCoupons",
      "http://main:1/getSpinPrices",
      "http://main:1/addSpinWheel",
      "http://main:1/getSettings",
      "http://main:1/myReferrRecord",
      "http://main:1/getGameHistory",
      "http://main:1/myWithdrawalHistory",
      "http://tour:3/getTournaments",
      "http://tour:3/getTournamentListByUserId",
      "http://tour:3/tournamentRegistration",
      "http://tour:3/tournamentUnRegistration",
      "http://tour:3/getTournamentUsers",
      "http://tour:3/getCurrentTime",
      "http://tour:3/getWinLossTourHistory",
  };
  for (std::size_t i = 0; i < REQUEST_TYPE_COUNT; ++i)
    EXPECT_EQ(addresses.GAME_URLS()[i], expected[i]) << RequestTypeName(static_cast<RequestType>(i));
  EXPECT_EQ(addresses.BASE_URL(), "http://main:1/") << "the settings' text is kept as written";
}

// Two games in one process, each with its own settings, each reaching its own servers.
TEST(ServerAddresses, EachWorldSendsToTheServersOfItsOwnSettings) {
  TestApp first;
  TestApp second;
  first.config = AppConfig::FromText(R"({"urls":{"BASE_URL":"http://first:1"}})");
  second.config = AppConfig::FromText(R"({"urls":{"BASE_URL":"http://second:2"}})");
  WebServices& firstWeb = first.world.PersistentRoot().AddChild("WebServices").Add<WebServices>();
  WebServices& secondWeb = second.world.PersistentRoot().AddChild("WebServices").Add<WebServices>();
  // The component is its own owner and the handler is empty: the address is settled when
  // SendRequest returns, so no answer is needed.
  firstWeb.SendRequest(firstWeb.Life(), RequestType::Login, "{}", false, false, {});
  secondWeb.SendRequest(secondWeb.Life(), RequestType::Login, "{}", false, false, {});
  ASSERT_EQ(first.http.Requests().size(), 1u);
  ASSERT_EQ(second.http.Requests().size(), 1u);
  EXPECT_EQ(first.http.Requests()[0].url, "http://first:1/login");
  EXPECT_EQ(second.http.Requests()[0].url, "http://second:2/login");
}

TEST(ServerAddresses, WithoutSettingsEveryAddressIsABarePathAndTheFaultIsLogged) {
  LogCapture errors(spdlog::level::err);
  const ServiceRegistry services;
  // The registry is empty, so no base is found and the path stands alone with its leading slash.
  // The log capture is set up first, or a fault reported during this call would be missed.
  const ServerAddresses addresses = ServerAddresses::Of(services);
  EXPECT_EQ(addresses.GAME_URLS()[IndexOf(RequestType::Login)], "/login");
  EXPECT_NE(errors.Text().find("without settings"), std::string::npos) << errors.Text();
}

TEST(WebServicesTimeLimit, FifteenSecondsOrTheSettingAndTwoHundredForKyc) {
  struct Case {
    const char* settings;
    RequestType type;
    float seconds;
  };
  // The setting is in milliseconds and the result in seconds, so 1500 gives 1.5. The KYC types
  // keep their 200 even when the setting is present. A text or a negative number does not count as
  // a limit and leaves the default of 15.
  const Case cases[] = {
      {"{}", RequestType::Login, 15},
      {"{}", RequestType::GetTournamentWinnersList, 15},
      {"{}", RequestType::GetKycDetails, 200},
      {"{}", RequestType::SetKycDetails, 200},
      {R"({"webServices":{"timeOutLimitMs":1500}})", RequestType::Login, 1.5f},
      {R"({"webServices":{"timeOutLimitMs":1500}})", RequestType::SetKycDetails, 200},
      {R"({"webServices":{"timeOutLimitMs":"soon"}})", RequestType::Login, 15},
      {R"({"webServices":{"timeOutLimitMs":-5}})", RequestType::Login, 15},
  };
  for (const Case& c : cases) {
    TestApp app;
    app.config = AppConfig::FromText(c.settings);
    WebServices& web = app.world.PersistentRoot().AddChild("WebServices").Add<WebServices>();
    EXPECT_FLOAT_EQ(web.GetAPIDelayTime(c.type), c.seconds) << c.settings << " " << RequestTypeName(c.type);
  }
}

}  // namespace
}  // namespace ludo
