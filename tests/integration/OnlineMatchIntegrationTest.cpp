#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameParts.h"
#include "engine/DiceScript.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/TokenScript.h"
#include "host/BeastSocketIoClient.h"
#include "host/CurlHttpClient.h"
#include "state/GlobalGameManager.h"
#include "support/DevServer.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

using nlohmann::json;
using WallClock = std::chrono::steady_clock;

constexpr const char* ROOM = "4p-10";
constexpr int ENTRY_PAISE = 1000;
constexpr int PRIZE_PAISE = 3600;
// The devserver's fast timers play the table this many times faster than real time; each client's
// clock runs as fast, so that to the client the server keeps its usual pace.
constexpr double CLIENT_SPEED = DevServer::FAST_TIMER_SPEED;
// A whole match takes some 10 to 25 minutes of client time, about a minute of real time; the limits
// only stop a stalled run.
constexpr double REAL_LIMIT_SECONDS = 240;
constexpr double CLIENT_LIMIT_SECONDS = REAL_LIMIT_SECONDS * CLIENT_SPEED;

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
  double clientSeconds = 0;
  double realSeconds = 0;
  double idleSeconds = 0;  // real time the client waited for the pace, a measure of its headroom
  std::string errors;

  [[nodiscard]] json ToJson() const {
    return {{"seated", seated},   {"turns", turns},           {"reported", reported},
            {"final", finalBoard}, {"winner", winner},         {"winnerHome", winnerHome},
            {"client", clientSeconds}, {"real", realSeconds}, {"idle", idleSeconds}, {"errors", errors}};
  }
  static ClientRun FromJson(const json& j) {
    ClientRun run;
    if (!j.is_object()) return run;
    run.seated = j.value("seated", false);
    if (j.contains("turns") && j["turns"].is_array()) run.turns = j["turns"].get<std::vector<json>>();
    if (j.contains("reported") && j["reported"].is_array()) run.reported = j["reported"].get<std::vector<json>>();
    run.finalBoard = j.value("final", json());
    run.winner = j.value("winner", "");
    run.winnerHome = j.value("winnerHome", false);
    run.clientSeconds = j.value("client", 0.0);
    run.realSeconds = j.value("real", 0.0);
    run.idleSeconds = j.value("idle", 0.0);
    run.errors = j.value("errors", "");
    return run;
  }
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

// One whole program signed in as `userId`, joining the paid four-player room, its own seat played
// by the test: once the board of a turn has been read it rolls when its die is offered and taps
// the first marked token. The game state and the match keep process-wide instances, so each
// client runs in its own process.
ClientRun PlayClient(const DevServer& server, const std::string& userId) {
  LogCapture errors(spdlog::level::warn);
  CurlHttpClient curl;
  BeastSocketIoClient socket;
  ClientRun run;
  {
    TestApp app;
    app.config = server.Config();
    app.world.Services().Provide<HttpClient>(curl);
    app.world.Services().Provide<SocketIoClient>(socket);
    app.beforeFrame.push_back([&] { curl.Poll(); });
    app.beforeFrame.push_back([&] { socket.Poll(); });
    // Every frame is one fixed step, so that events from the server are seen at the frame rate.
    app.skipIdleFrames = false;
    RegisterGameParts(app.registry, app.resources, app.templates);
    StartGame(app.world);

    const WallClock::time_point start = WallClock::now();
    const Micros origin = app.clock.Now();
    auto realSeconds = [&] { return std::chrono::duration<double>(WallClock::now() - start).count(); };
    auto clientSeconds = [&] { return MicrosToSeconds(app.clock.Now() - origin); };
    // One fixed step of client time, then a pause while the client is ahead of CLIENT_SPEED times
    // real time; a slow machine only makes the client lag, never skip.
    auto frame = [&] {
      app.RunFrame();
      const double ahead = clientSeconds() / CLIENT_SPEED - realSeconds();
      if (ahead > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
        run.idleSeconds += ahead;
      }
    };

    while (!app.Service<GlobalGameManager>() && clientSeconds() < 10) frame();
    GlobalGameManager* game = app.Service<GlobalGameManager>();
    if (!game) return run;
    for (int i = 0; i < 60; ++i) frame();
    game->GetPlayerPersonalDetails().userId = userId;
    MatchDetails match;
    match.gameMode = GameMode::ONLINE;
    match.roomId = ROOM;
    match.numberOfPlayers = 4;
    match.entryAmount = "10.00";
    match.winnigAmount = "36.00";
    game->SetMatchDetails(match);
    game->LoadScene(GameScenes::InGame);

    InGameManager* watched = nullptr;
    bool samplePending = false;
    double sampleAt = 0;
    auto onTurn = [&](int) {
      // A turn that ended before its board settled leaves a gap, which the comparison reports.
      if (samplePending) {
        run.turns.push_back(nullptr);
        run.reported.push_back(nullptr);
      }
      samplePending = true;
      sampleAt = clientSeconds() + watched->positionCheckDelay + 2 * TestApp::FRAME_SECONDS;
    };
    while (realSeconds() < REAL_LIMIT_SECONDS && clientSeconds() < CLIENT_LIMIT_SECONDS) {
      frame();
      InGameManager* manager = app.Service<InGameManager>();
      if (!manager || !manager->IsBoardInitialised()) continue;
      if (manager != watched) {
        watched = manager;
        manager->TurnStarted.Subscribe(onTurn);
      }
      run.seated = true;
      if (manager->IsGameEnded()) break;
      if (samplePending && clientSeconds() >= sampleAt && !AnyTokenMoving(*manager)) {
        samplePending = false;
        run.turns.push_back(Positions(*manager));
        run.reported.push_back(ReportedPositions(*manager));
      }
      PlayerScript* current = manager->GetCurrentPlayer();
      if (samplePending || !current || !current->IsMe()) continue;
      DiceScript* dice = current->GetDice();
      if (dice && dice->IsDiceRollAvailable() && !dice->IsDiceAnimationRunning()) {
        app.Tap(dice->GetNode().Path());
        continue;
      }
      for (TokenScript* token : current->GetAllTokens()) {
        if (token && token->IsActive()) {
          // Board tokens take clicks through the click detector's colliders, not the UI hit test.
          token->OnClickOnToken(false);
          break;
        }
      }
    }
    if (InGameManager* manager = app.Service<InGameManager>()) {
      for (int i = 0; i < 600 && AnyTokenMoving(*manager); ++i) frame();
      run.finalBoard = Positions(*manager);
      const std::vector<std::string> winners = manager->Match().winnersList.value_or(std::vector<std::string>{});
      if (!winners.empty()) run.winner = winners.front();
      if (PlayerScript* seat = manager->GetPlayerObject(run.winner)) run.winnerHome = AllHome(*seat);
    }
    run.clientSeconds = clientSeconds();
    run.realSeconds = realSeconds();
  }
  run.errors = errors.Text();
  return run;
}

class OnlineMatchIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start(true)) << server.Error(); }

  // A verified social account with 100.00 in its main wallet; its user id.
  std::string Player(const std::string& name, const std::string& mobile) {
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
    return userId;
  }

  // Main, winnings and bonus wallets together, in paise, as the REST server reports them.
  int Balance(const std::string& userId) {
    CurlHttpClient http;
    std::optional<HttpResponse> response;
    http.Get(server.BaseUrl("mainApi") + "/__test/wallet?userId=" + userId, 0,
             [&](const HttpResponse& answer) { response = answer; });
    for (int i = 0; i < 500 && !response; ++i) {
      http.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const json answer = response ? json::parse(response->body, nullptr, false) : json();
    const json result = answer.is_object() ? answer.value("result", json::object()) : json::object();
    int paise = 0;
    for (const char* wallet : {"mainWallet", "winWallet", "bonus"})
      paise += static_cast<int>(std::lround(std::stod(result.value(wallet, std::string("0"))) * 100));
    return paise;
  }

  DevServer server;
};

TEST_F(OnlineMatchIntegrationTest, TwoClientsAtOneTableSeeTheSameBoardsAndPay) {
  const std::string first = Player("First Player", "9876511111");
  const std::string second = Player("Second Player", "9876522222");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  const int startBalance = Balance(first);

  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(channel[0]);
    const std::string report = PlayClient(server, second).ToJson().dump();
    const ssize_t written = write(channel[1], report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  close(channel[1]);
  const ClientRun mine = PlayClient(server, first);
  std::string report;
  char buffer[4096];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(got));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const ClientRun theirs = ClientRun::FromJson(json::parse(report, nullptr, false));

  ASSERT_TRUE(mine.seated);
  ASSERT_TRUE(theirs.seated) << report;
  EXPECT_EQ(mine.errors, "");
  EXPECT_EQ(theirs.errors, "");
  for (const ClientRun* run : {&mine, &theirs})
    std::printf("match: %zu turns, %.0f s of client time in %.1f s of real time, %.0f%% of it idle\n", run->turns.size(),
                run->clientSeconds, run->realSeconds, 100 * run->idleSeconds / std::max(run->realSeconds, 1e-9));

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

  for (const std::string& user : {first, second}) {
    const int expected = startBalance - ENTRY_PAISE + (mine.winner == user ? PRIZE_PAISE : 0);
    EXPECT_EQ(Balance(user), expected) << "user " << user;
  }
}

}  // namespace
}  // namespace ludo
