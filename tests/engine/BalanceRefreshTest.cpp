/*
 * Checks the login request that a match start sends, and what its answer does to the stored user
 * and to the balance the match announces. The fixture builds a practice match over a fake HTTP
 * client and records each coin text from the match's balance event. A test finds the request by
 * its URL, answers it by id, runs the app for a tenth of a second and then compares the wallets
 * with their starting values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "MatchFixture.h"
#include "engine/BalanceRefresh.h"
#include "net/WebServices.h"
#include "state/GlobalGameManager.h"

namespace ludo {
namespace {

using json = nlohmann::json;

// A practice match started with the real game state and REST pipeline on the fake HTTP client,
// so that the refresh request of the match start can be answered.
struct RefreshFixture {
  TestApp app;
  FakeMatchHost host;
  Random random{3};
  GlobalGameManager* game = nullptr;
  std::vector<std::string> balances;
  // As the last member it is destroyed first, before the list its handler writes to and before the
  // app.
  Subscription balanceWatch;

  RefreshFixture() {
    RegisterEngineTemplates(app.templates);
    RegisterEngineBehaviours(app.registry);
    RegisterRealtimeBehaviours(app.registry);
    RegisterEngineResources(app.resources);
    app.templates.Add("MainMenu", R"({"name": "Menu"})");
    game = &GlobalGameManager::Create(app.world);
    app.world.PersistentRoot().AddChild("WebServices").Add<WebServices>();
    app.RunFrame();
    PlayerPersonalDetails& user = game->playerPersonalDetails;
    user.userId = "31";
    user.mobileNo = "9876543210";
    // Neither starting wallet occurs as a wallet in the answers below, so an untouched wallet can
    // be told from an updated one.
    user.mainWallet = "5.00";
    user.winWallet = "7.00";
    // The match reads its mode and player count from the fake host, while the user and the wallets
    // live in the real game state. A test of the balance must therefore look at `game`, not at
    // `host`.
    host.match.gameMode = GameMode::OFFLINE;
    host.match.numberOfPlayers = 2;
    app.world.Services().Provide<MatchState>(host);
    app.world.Services().Provide<MatchUi>(host);
    app.world.Services().Provide(random);
    app.world.Instantiate("InGame", app.world.SceneRoot());
    // The refresh answer comes in a later frame; the match's event is there once it is built.
    if (MatchController* match = app.Service<MatchController>())
      balanceWatch = match->UpdateBalanceEvent.Subscribe([this](const std::string& coins) { balances.push_back(coins); });
    app.RunFor(0.1);
  }

  // Gives the earliest login request, or null when none has been sent.
  [[nodiscard]] const FakeHttpRequest* LoginRequest() const {
    for (const FakeHttpRequest& request : app.http.Requests())
      if (request.url.ends_with("/login")) return &request;
    return nullptr;
  }
};

TEST(BalanceRefresh, EveryMatchStartSendsTheLoginOfTheSignedInUser) {
  RefreshFixture f;
  const FakeHttpRequest* login = f.LoginRequest();
  ASSERT_NE(login, nullptr);
  // Compared as text, so the order of the fields and the null password are fixed too.
  EXPECT_EQ(login->body, R"({"email":"9876543210","password":null,"LoginType":"phone","deviceId":"test-device-id"})");

  // Both ids are filled in, so it is the login type that decides which one goes into "email".
  PlayerPersonalDetails social;
  social.loginType = LoginType::google;
  social.socialId = "g-123";
  social.mobileNo = "9876543210";
  EXPECT_EQ(json::parse(BalanceRefresh::RequestBody(social, "d"))["email"], "g-123") << "social users by social id";
}

TEST(BalanceRefresh, AUsableAnswerUpdatesTheUserAndAnnouncesTheBalance) {
  // `coins` counts only where `applied` is true; otherwise the match must announce nothing at all.
  struct Case {
    const char* what;
    std::string answer;
    bool applied;
    std::string mainWallet, winWallet, coins;
  };
  // An answer is taken whole or not at all: the negative balance comes with a usable wallet of
  // 20.00, yet 5.00 stays. Empty and null wallets become "000" and the coins "0", but only when
  // the answer has a user id. Success may be the number 1 or the text "1".
  const Case cases[] = {
      {"full answer",
       R"({"success":1,"result":{"userId":"31","kycStatus":"Verified","mainWallet":"20.00","winWallet":"3.50",
          "name":"Asha","availableBalance":"23.50"}})",
       true, "20.00", "3.50", "23.50"},
      {"no win wallet", R"({"success":1,"result":{"userId":"31","mainWallet":"20.00","availableBalance":"20.00"}})", true,
       "20.00", "000", "20.00"},
      {"empty wallets", R"({"success":"1","result":{"userId":"31","mainWallet":"","winWallet":null}})", true, "000",
       "000", "0"},
      {"no user id", R"({"success":"1","result":{"mainWallet":"","winWallet":null}})", false, "5.00", "7.00", ""},
      {"a negative balance", R"({"success":1,"result":{"userId":"31","mainWallet":"20.00","availableBalance":"-1"}})",
       false, "5.00", "7.00", ""},
      {"an astronomical wallet", R"({"success":1,"result":{"userId":"31","mainWallet":1e308}})", false, "5.00", "7.00",
       ""},
      {"refused", R"({"success":0,"message":"Device Id not matched"})", false, "5.00", "7.00", ""},
      {"result not an object", R"({"success":1,"result":"x"})", false, "5.00", "7.00", ""},
      {"not json", "<html>", false, "5.00", "7.00", ""},
  };
  for (const Case& c : cases) {
    RefreshFixture f;
    const FakeHttpRequest* login = f.LoginRequest();
    ASSERT_NE(login, nullptr) << c.what;
    f.app.http.Respond(login->id, 200, c.answer);
    f.app.RunFor(0.1);
    const PlayerPersonalDetails& user = f.game->playerPersonalDetails;
    EXPECT_EQ(user.mainWallet, c.mainWallet) << c.what;
    EXPECT_EQ(user.winWallet, c.winWallet) << c.what;
    EXPECT_EQ(user.userId, "31") << c.what;
    // Comparing the whole list also catches a balance announced twice.
    EXPECT_EQ(f.balances, c.applied ? std::vector<std::string>{c.coins} : std::vector<std::string>{}) << c.what;
  }
  // Answers with the first case again, for the fields the table has no column for, so the full
  // answer must stay first.
  RefreshFixture kyc;
  kyc.app.http.Respond(kyc.LoginRequest()->id, 200, std::string(cases[0].answer));
  kyc.app.RunFor(0.1);
  EXPECT_TRUE(kyc.game->playerPersonalDetails.isKycApproved);
  EXPECT_EQ(kyc.game->playerPersonalDetails.userName, "Asha");
}

TEST(BalanceRefresh, AFailedRequestChangesNothing) {
  RefreshFixture f;
  // A server error with an empty body counts like a refusal: the wallet stays and no balance is
  // announced.
  f.app.http.Respond(f.LoginRequest()->id, 500, "");
  f.app.RunFor(0.1);
  EXPECT_EQ(f.game->playerPersonalDetails.mainWallet, "5.00");
  EXPECT_TRUE(f.balances.empty());
}

}  // namespace
}  // namespace ludo
