#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "engine/DiceScript.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/TokenScript.h"
#include "host/BeastSocketIoClient.h"
#include "host/SocketHttpClient.h"
#include "host/ServerSession.h"
#include "state/GlobalGameManager.h"
#include "support/DevServer.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

using nlohmann::json;
using WallClock = std::chrono::steady_clock;

// Computer players sit only at free tables, so the two people share a free four-seat table with two
// of them; no money may move.
constexpr const char* ROOM = "4p-free";
constexpr int ENTRY_PAISE = 0;
constexpr int PRIZE_PAISE = 0;
// A whole match takes some 10 to 25 minutes of table time; the limits only stop a stalled run.
constexpr double CLIENT_LIMIT_SECONDS = 3600;
constexpr double REAL_LIMIT_SECONDS = 240;
// The clients' requests wait on real answers while their clocks run far ahead of real time, so the
// pipeline's time limit is put out of reach; a stalled answer still ends the run at the limits.
constexpr const char* SETTINGS = R"({"webServices":{"timeOutLimitMs":3600000}})";
// The tables' clock is moved on when it reaches its next timer, and at least this often, so that a
// timer the clients' own messages set is not kept waiting long either.
constexpr double CLOCK_STEP_SECONDS = 0.25;

// What one client saw. `turns` holds, for every turn the server started, the board once the
// server's positions were applied and the tokens stood still (null when the next turn came first),
// and `reported` the positions the server sent with that turn.
struct ClientRun {
  bool seated = false;
  std::vector<json> turns;
  std::vector<json> reported;
  json finalBoard;
  std::string winner;
  bool winnerHome = false;
};

json Positions(const InGameManager& manager) {
  json positions = json::object();
  for (PlayerScript* seat : manager.GetAllPlayers()) {
    if (!seat || seat->playerDetails.userId.empty()) continue;
    json tokens = json::array();
    for (TokenScript* token : seat->GetAllTokens()) tokens.push_back(token ? token->GetCurrentPos() : -1);
    positions[seat->playerDetails.userId] = tokens;
  }
  return positions;
}

// The positions of the server's last report, by user and token index, as the board shows them.
json ReportedPositions(InGameManager& manager) {
  json positions = json::object();
  for (const PlayerTokenData& record : manager.GetTokenPos().playerTokenPosData) {
    if (record.userId.empty()) continue;
    json tokens = json::array({0, 0, 0, 0});
    for (const TokenPosData& entry : record.tokenPos)
      if (entry.tokenId >= 0 && entry.tokenId < 4) tokens[static_cast<std::size_t>(entry.tokenId)] = entry.tokenPos;
    positions[record.userId] = tokens;
  }
  return positions;
}

bool AnyTokenMoving(const InGameManager& manager) {
  for (PlayerScript* seat : manager.GetAllPlayers())
    if (seat && seat->IsMovingAnyToken()) return true;
  return false;
}

bool AllHome(const PlayerScript& seat) {
  const int end = static_cast<int>(seat.GetWayPoint().size());
  for (TokenScript* token : seat.GetAllTokens())
    if (!token || token->GetCurrentPos() != end) return false;
  return true;
}

// A signed-up account: its id and the session its sign-up opened.
struct Account {
  std::string userId;
  std::string token;
};

// One whole program signed in as the account, joining the free four-player room, its own seat played
// by the test: once the board of a turn has been read it rolls when its die is offered and taps
// the first marked token. Each client is a world of its own; both live in this process.
class Client {
 public:
  Client(const DevServer& server, const Account& account) : userId(account.userId) {
    app.config = server.Config(SETTINGS);
    app.credentials.Set(ServerSession::CREDENTIAL, account.token);
    app.world.Services().Provide<HttpClient>(http);
    app.world.Services().Provide<SocketIoClient>(socket);
    app.beforeFrame.push_back([this] { http.Poll(); });
    app.beforeFrame.push_back([this] { socket.Poll(); });
    // Every frame is one fixed step, so that both clients' clocks go on together, frame by frame.
    app.skipIdleFrames = false;
    RegisterGameParts(app.registry, app.resources, app.templates);
    StartGame(app.world);
  }

  [[nodiscard]] double Seconds() const { return app.Now(); }
  [[nodiscard]] bool Ended() const {
    const InGameManager* manager = Manager();
    return run.seated && manager && manager->IsGameEnded();
  }
  [[nodiscard]] bool Settled() const {
    const InGameManager* manager = Manager();
    return !manager || !AnyTokenMoving(*manager);
  }
  // Still showing what the server last did: a token on its way, or a turn whose board is not read.
  [[nodiscard]] bool Busy() const { return samplePending || !Settled(); }

  // Signs the user in and loads the table, once the menu has started; false when it never does.
  bool SitDown() {
    GlobalGameManager* game = app.Service<GlobalGameManager>();
    if (!game) return false;
    game->GetPlayerPersonalDetails().userId = userId;
    MatchDetails match;
    match.gameMode = GameMode::ONLINE;
    match.roomId = ROOM;
    match.numberOfPlayers = 4;
    match.entryAmount = "0.00";
    match.winnigAmount = "0.00";
    game->SetMatchDetails(match);
    game->LoadScene(GameScenes::InGame);
    return true;
  }

  void Frame() { app.RunFrame(); }

  // After a frame: reads the board of a turn once it has settled, then plays the own seat.
  void Play() {
    InGameManager* manager = Manager();
    if (!manager || !manager->IsBoardInitialised() || Ended()) return;
    if (manager != watched) {
      watched = manager;
      manager->TurnStarted.Subscribe([this](int) { OnTurn(); });
    }
    run.seated = true;
    if (samplePending && Seconds() >= sampleAt && !AnyTokenMoving(*manager)) {
      samplePending = false;
      run.turns.push_back(Positions(*manager));
      run.reported.push_back(ReportedPositions(*manager));
    }
    PlayerScript* current = manager->GetCurrentPlayer();
    if (samplePending || !current || !current->IsMe()) return;
    DiceScript* dice = current->GetDice();
    if (dice && dice->IsDiceRollAvailable() && !dice->IsDiceAnimationRunning()) {
      app.Tap(dice->GetNode().Path());
      return;
    }
    for (TokenScript* token : current->GetAllTokens()) {
      if (token && token->IsActive()) {
        // Board tokens take clicks through the click detector's colliders, not the UI hit test.
        token->OnClickOnToken(false);
        return;
      }
    }
  }

  ClientRun Finish() {
    if (InGameManager* manager = Manager()) {
      run.finalBoard = Positions(*manager);
      const std::vector<std::string> winners = manager->Match().winnersList.value_or(std::vector<std::string>{});
      if (!winners.empty()) run.winner = winners.front();
      if (PlayerScript* seat = manager->GetPlayerObject(run.winner)) run.winnerHome = AllHome(*seat);
    }
    return run;
  }

 private:
  [[nodiscard]] InGameManager* Manager() const { return app.Service<InGameManager>(); }

  void OnTurn() {
    // A turn that ended before its board settled leaves a gap, which the comparison reports.
    if (samplePending) {
      run.turns.push_back(nullptr);
      run.reported.push_back(nullptr);
    }
    samplePending = true;
    sampleAt = Seconds() + watched->positionCheckDelay + 2 * TestApp::FRAME_SECONDS;
  }

  std::string userId;
  // The network clients come before the world, which still uses them while it is torn down.
  SocketHttpClient http;
  BeastSocketIoClient socket;
  TestApp app;
  ClientRun run;
  InGameManager* watched = nullptr;
  bool samplePending = false;
  double sampleAt = 0;
};

// The devserver's table timers on the test's time: the table's time goes on with the clients'
// frames, but only in frames in which neither client is still showing what the table last did. So
// the table never turns to its next move while a board is still catching up with the last one, on
// a slow machine or a fast one. The devserver is told whenever the table's time reaches its next
// timer, and at least every CLOCK_STEP_SECONDS.
class TableClock {
 public:
  explicit TableClock(DevServer& devserver) : server(devserver) {}

  // One frame of the clients; false when the devserver refused or did not answer.
  bool Frame(double frameSeconds, bool clientsBusy) {
    if (!clientsBusy) tableSeconds += frameSeconds;
    return FollowTo(tableSeconds);
  }
  [[nodiscard]] double Seconds() const { return tableSeconds; }

 private:
  bool FollowTo(double seconds) {
    const auto target = static_cast<long long>(std::llround(seconds * 1000));
    const bool soon = target - nowMs < std::llround(CLOCK_STEP_SECONDS * 1000);
    if (target <= nowMs || (target < nextDueMs && soon)) return true;
    const std::optional<DevServer::ClockStep> step = server.AdvanceClock(target - nowMs);
    if (!step) return false;
    nowMs = step->nowMs;
    nextDueMs = step->nextDueMs.value_or(std::numeric_limits<long long>::max());
    return true;
  }

  DevServer& server;
  double tableSeconds = 0;
  long long nowMs = 0;
  long long nextDueMs = 0;
};

class OnlineMatchIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.StartWithTestClock()) << server.Error(); }

  // A verified social account with 100.00 in its main wallet.
  Account Player(const std::string& name, const std::string& mobile) {
    const HttpResponse signUp = server.PostJson(
        "/signUp", json{{"name", name}, {"mobile", mobile}, {"registrationType", "google"}, {"socialId", "g-" + mobile},
                        {"deviceId", "device-" + mobile}}.dump());
    const json answer = json::parse(signUp.body, nullptr, false);
    EXPECT_TRUE(answer.is_object() && answer.value("status", 0) == 1) << signUp.body;
    const json result = answer.is_object() ? answer.value("result", json::object()) : json::object();
    std::string userId = result.contains("userId") ? result["userId"].dump() : "";
    if (userId.size() > 1 && userId.front() == '"') userId = userId.substr(1, userId.size() - 2);
    const HttpResponse wallet =
        server.PostJson("/__test/wallet", json{{"userId", userId}, {"mainWallet", "100.00"}}.dump());
    EXPECT_TRUE(wallet.Ok()) << wallet.body;
    return {userId, answer.is_object() ? answer.value("sessionToken", "") : ""};
  }

  // Main, winnings and bonus wallets together, in paise, as the REST server reports them.
  int Balance(const std::string& userId) {
    const HttpResponse response = server.Get("/__test/wallet?userId=" + userId);
    const json answer = json::parse(response.body, nullptr, false);
    const json result = answer.is_object() ? answer.value("result", json::object()) : json::object();
    int paise = 0;
    for (const char* wallet : {"mainWallet", "winWallet", "bonus"})
      paise += static_cast<int>(std::lround(std::stod(result.value(wallet, std::string("0"))) * 100));
    return paise;
  }

  DevServer server;
};

TEST_F(OnlineMatchIntegrationTest, TwoClientsAtOneTableSeeTheSameBoardsAndPay) {
  const Account first = Player("First Player", "9876511111");
  const Account second = Player("Second Player", "9876522222");
  ASSERT_FALSE(first.userId.empty());
  ASSERT_FALSE(second.userId.empty());
  ASSERT_FALSE(first.token.empty()) << "a sign-up opens a session";
  const int startBalance = Balance(first.userId);

  LogCapture errors(spdlog::level::warn);
  TableClock table(server);
  ClientRun mine;
  ClientRun theirs;
  double clientSeconds = 0;
  double tableSeconds = 0;
  double realSeconds = 0;
  {
    Client me(server, first);
    Client them(server, second);
    const WallClock::time_point start = WallClock::now();
    auto elapsed = [&start] { return std::chrono::duration<double>(WallClock::now() - start).count(); };
    // Both clients' clocks start together and go on together; the table's clock follows them.
    const double origin = me.Seconds();
    auto frame = [&] {
      const double before = me.Seconds();
      me.Frame();
      them.Frame();
      return table.Frame(me.Seconds() - before, me.Busy() || them.Busy());
    };
    bool clockFollows = true;
    for (int i = 0; i < 60 && clockFollows; ++i) clockFollows = frame();
    ASSERT_TRUE(clockFollows) << "the devserver's clock does not move";
    ASSERT_TRUE(me.SitDown() && them.SitDown()) << "no game state in a client";
    while (clockFollows && !(me.Ended() && them.Ended()) && elapsed() < REAL_LIMIT_SECONDS &&
           me.Seconds() - origin < CLIENT_LIMIT_SECONDS) {
      clockFollows = frame();
      me.Play();
      them.Play();
    }
    for (int i = 0; i < 600 && clockFollows && !(me.Settled() && them.Settled()); ++i) clockFollows = frame();
    EXPECT_TRUE(clockFollows) << "the devserver's clock stopped";
    mine = me.Finish();
    theirs = them.Finish();
    clientSeconds = me.Seconds() - origin;
    tableSeconds = table.Seconds();
    realSeconds = elapsed();
  }

  ASSERT_TRUE(mine.seated);
  ASSERT_TRUE(theirs.seated);
  EXPECT_EQ(errors.Text(), "");
  std::printf("match: %zu turns, %.0f s of table time, %.0f s of client time, %.1f s of real time\n",
              mine.turns.size(), tableSeconds, clientSeconds, realSeconds);

  // Both saw every turn the server started, each settled on the positions the server reported,
  // and the two boards agree turn by turn.
  ASSERT_FALSE(mine.turns.empty());
  EXPECT_EQ(mine.turns.front().size(), 4u) << "two people and two computer seats";
  ASSERT_EQ(mine.turns.size(), theirs.turns.size());
  for (const ClientRun* run : {&mine, &theirs})
    for (std::size_t turn = 0; turn < run->turns.size(); ++turn) {
      EXPECT_FALSE(run->turns[turn].is_null()) << "turn " << turn << " never settled";
      EXPECT_EQ(run->turns[turn], run->reported[turn]) << "turn " << turn;
    }
  for (std::size_t turn = 0; turn < mine.turns.size(); ++turn)
    EXPECT_EQ(mine.turns[turn], theirs.turns[turn]) << "turn " << turn;

  // The match ran to its end: one winner for both, all of whose tokens are home on both boards.
  ASSERT_FALSE(mine.winner.empty()) << "no winner within the time limit";
  EXPECT_EQ(mine.winner, theirs.winner);
  EXPECT_TRUE(mine.winnerHome);
  EXPECT_TRUE(theirs.winnerHome);
  EXPECT_EQ(mine.finalBoard, theirs.finalBoard);

  for (const Account& account : {first, second}) {
    const int expected = startBalance - ENTRY_PAISE + (mine.winner == account.userId ? PRIZE_PAISE : 0);
    EXPECT_EQ(Balance(account.userId), expected) << "user " << account.userId;
  }
}

}  // namespace
}  // namespace ludo
