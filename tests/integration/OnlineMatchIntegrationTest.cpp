#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameParts.h"
#include "contracts/InGameShell.h"
#include "engine/DiceScript.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/ServerDiceRecord.h"
#include "engine/TokenScript.h"
#include "host/BeastSocketIoClient.h"
#include "host/SocketHttpClient.h"
#include "host/ServerSession.h"
#include "ingame_screens/MatchResult.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "support/DevServer.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"
#include "TestAccounts.h"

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
  // Every turn start the board showed: whose turn and when (client seconds).
  std::vector<std::pair<std::string, double>> turnStarts;
  std::vector<double> ownRolls;  // when the client rolled its own die
  std::vector<json> turns;
  std::vector<json> reported;
  json finalBoard;
  std::string winner;
  bool winnerHome = false;
  // The faces the user's own die showed, the server's rolls for the user, the faces the client
  // sent, and the result screen's line about the dice.
  std::vector<int> ownFaces;
  std::vector<int> serverFacesForMe;
  std::vector<int> sentFaces;
  std::string diceLine;
  // Every roll of the match the server revealed, and those this client was told of.
  std::size_t revealedRolls = 0;
  std::size_t heardRolls = 0;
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

// The real Socket.IO client, passing everything through, except that with `sendSixes` every
// roll request claims a six, as a cheating client would. The events the game listens to are
// passed on by name.
class RollRewritingSocket final : public SocketIoClient {
 public:
  explicit RollRewritingSocket(bool claimSixes) : sendSixes(claimSixes) {
    inner.OnConnect([this] { NotifyConnect(); });
    inner.OnDisconnect([this](const std::string& reason) { NotifyDisconnect(reason); });
    inner.OnError([this](const std::string& text) { NotifyError(text); });
    for (const char* name :
         {"playerObject", "singlePlayerObj", "startRoundWaiting", "rollDiceTimer", "diceResult", "moveTokenResult",
          "userReconnectMsg", "sendMessage", "getPrivateRoomDetails", "isBotWinner", "onlinePlayerCount", "reconnect",
          "reconnecting", "reconnect_attempt", "reconnect_failed", "sessionMessage", "getPendingMatches",
          "receiveJoinRequest", "approveJoinRequest", "roomRoundWaiting", "playerOut", "joinRefused", "entryRefund",
          "tableState"}) {
      const std::string event = name;
      inner.On(event, [this, event](const std::string& args) {
        ++received[event];
        NotifyEvent(event, args);
      });
    }
  }

  void Open(const std::string& url, const SocketIoOptions& options) override { inner.Open(url, options); }
  void Close() override { inner.Close(); }
  void Emit(const std::string& eventName, const std::string& text) override { inner.Emit(eventName, text); }
  void Emit(const std::string& eventName, const SocketIoJson& payload) override {
    if (eventName != "diceRoll") return inner.Emit(eventName, payload);
    json roll = json::parse(payload.text, nullptr, false);
    if (!roll.is_object()) return inner.Emit(eventName, payload);
    if (sendSixes) roll["diceNumber"] = 6;
    sentFaces.push_back(roll.value("diceNumber", 0));
    inner.Emit(eventName, SocketIoJson{roll.dump()});
  }
  [[nodiscard]] std::string Id() const override { return inner.Id(); }
  [[nodiscard]] bool IsConnected() const override { return inner.IsConnected(); }
  void Poll() override { inner.Poll(); }

  std::vector<int> sentFaces;
  std::map<std::string, int> received;  // events that came off the wire, by name

 private:
  BeastSocketIoClient inner;
  bool sendSixes;
};

// One whole program signed in as the account, joining the free four-player room, its own seat played
// by the test: once the board of a turn has been read it rolls when its die is offered and taps
// the first marked token. Each client is a world of its own; both live in this process.
class Client {
 public:
  Client(const DevServer& server, const Account& account, bool sendSixes = false)
      : userId(account.userId), socket(sendSixes) {
    StartSignedIn(app, server, SETTINGS, account, http, socket);
  }

  [[nodiscard]] double Seconds() const { return app.Now(); }
  [[nodiscard]] std::string SocketId() const { return socket.Id(); }
  [[nodiscard]] int Received(const std::string& event) const {
    const auto it = socket.received.find(event);
    return it == socket.received.end() ? 0 : it->second;
  }
  [[nodiscard]] const ClientRun& Run() const { return run; }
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
    if (pressed) {
      app.world.GetInput().QueuePointerUp(pressed->point);
      if (pressed->reaches) run.ownRolls.push_back(Seconds());
      pressed.reset();
      return;
    }
    InGameManager* manager = Manager();
    if (!manager || !manager->IsBoardInitialised() || Ended()) return;
    if (manager != watched) {
      watched = manager;
      turnWatch = manager->TurnStarted.Subscribe([this](int) { OnTurn(); });
      rollWatch = manager->DiceRolled.Subscribe([this](int seat, DiceNumber number) {
        PlayerScript* rolled = watched->GetAllPlayers()[static_cast<std::size_t>(seat)];
        if (rolled && rolled->IsMe()) run.ownFaces.push_back(static_cast<int>(number) + 1);
      });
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
      Press(dice->GetNode());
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
      if (const ServerDiceRecord* dice = manager->ServerDice()) {
        const DiceEvidence& evidence = dice->Evidence();
        for (const HeardRoll& roll : evidence.heard)
          if (roll.userId == userId) run.serverFacesForMe.push_back(roll.diceNumber);
        run.heardRolls = evidence.heard.size();
        run.revealedRolls = evidence.rolls ? evidence.rolls->size() : 0;
      }
    }
    run.sentFaces = socket.sentFaces;
    const InGameShell* ui = app.Service<InGameShell>();
    Node* result = ui ? ui->GetScreen(InGameScreens::WinnerScreen) : nullptr;
    Node* line = result ? result->Find(MatchResult::DICE_CHECK) : nullptr;
    if (line && line->ActiveSelf() && line->Get<Text>()) run.diceLine = line->Get<Text>()->text;
    return run;
  }

 private:
  [[nodiscard]] InGameManager* Manager() const { return app.Service<InGameManager>(); }

  // A tap is pressed before one of the shared frames and released before the next: a tap that ran
  // frames of its own would put this client's clock ahead of the other's, and the two boards'
  // times would no longer be comparable.
  void Press(const Node& node) {
    if (!node.ActiveInHierarchy()) return;
    const Vec2 point = node.WorldPosition();
    const Node* hit = app.world.HitTestUi(point);
    pressed = Pressed{point, hit && (hit == &node || node.IsAncestorOf(*hit))};
    app.world.GetInput().QueuePointerDown(point);
  }

  void OnTurn() {
    if (const PlayerScript* current = watched->GetCurrentPlayer())
      run.turnStarts.emplace_back(current->playerDetails.userId, Seconds());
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
  RollRewritingSocket socket;
  TestApp app;
  ClientRun run;
  InGameManager* watched = nullptr;
  Subscription turnWatch;
  Subscription rollWatch;
  bool samplePending = false;
  double sampleAt = 0;
  // A tap whose release is due before the next frame, and whether it reached the die.
  struct Pressed {
    Vec2 point;
    bool reaches = false;
  };
  std::optional<Pressed> pressed;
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

std::string AllVerified(std::size_t rolls) { return "All " + std::to_string(rolls) + " rolls verified"; }

class OnlineMatchIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.StartWithTestClock()) << server.Error(); }

  Account Player(const std::string& name, const std::string& mobile) { return SignUpWithWallet(server, name, mobile); }
  int Balance(const std::string& userId) { return WalletPaise(server, userId); }

  // What two clients saw of one match, and how long it took.
  struct MatchRuns {
    ClientRun mine;
    ClientRun theirs;
    std::string warnings;
  };

  // Two whole programs, signed in as the accounts, play one match at the free table to its end;
  // with `firstSendsSixes` the first claims a six on every roll.
  MatchRuns PlayMatch(const Account& first, const Account& second, bool firstSendsSixes = false) {
    LogCapture warnings(spdlog::level::warn);
    TableClock table(server);
    MatchRuns runs;
    double clientSeconds = 0;
    double realSeconds = 0;
    {
      Client me(server, first, firstSendsSixes);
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
      if (!clockFollows || !me.SitDown() || !them.SitDown()) {
        ADD_FAILURE() << "the devserver's clock does not move, or a client has no game state";
        return runs;
      }
      while (clockFollows && !(me.Ended() && them.Ended()) && elapsed() < REAL_LIMIT_SECONDS &&
             me.Seconds() - origin < CLIENT_LIMIT_SECONDS) {
        clockFollows = frame();
        me.Play();
        them.Play();
      }
      for (int i = 0; i < 600 && clockFollows && !(me.Settled() && them.Settled()); ++i) clockFollows = frame();
      EXPECT_TRUE(clockFollows) << "the devserver's clock stopped";
      runs.mine = me.Finish();
      runs.theirs = them.Finish();
      clientSeconds = me.Seconds() - origin;
      realSeconds = elapsed();
    }
    runs.warnings = warnings.Text();
    std::printf("match: %zu turns, %.0f s of table time, %.0f s of client time, %.1f s of real time\n",
                runs.mine.turns.size(), table.Seconds(), clientSeconds, realSeconds);
    return runs;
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

  const MatchRuns runs = PlayMatch(first, second);
  const ClientRun& mine = runs.mine;
  const ClientRun& theirs = runs.theirs;
  ASSERT_TRUE(mine.seated);
  ASSERT_TRUE(theirs.seated);
  EXPECT_EQ(runs.warnings, "");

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

  // Both were told of every roll the server revealed, and both verified them all.
  EXPECT_GT(mine.revealedRolls, 0u);
  for (const ClientRun* run : {&mine, &theirs}) {
    EXPECT_EQ(run->heardRolls, mine.revealedRolls);
    EXPECT_EQ(run->diceLine, AllVerified(mine.revealedRolls));
  }
}

// The devserver rolls by default. A client that claims a six on every roll still plays the
// server's numbers, and both clients check every roll of the match against the revealed seed.
TEST_F(OnlineMatchIntegrationTest, AClientThatAlwaysSendsSixGetsTheServersNumbersAndBothVerifyThem) {
  const Account cheat = Player("Cheat", "9876533333");
  const Account honest = Player("Honest", "9876544444");
  const MatchRuns runs = PlayMatch(cheat, honest, true);
  ASSERT_FALSE(runs.mine.winner.empty()) << "no winner within the time limit";
  EXPECT_EQ(runs.warnings, "");

  const ClientRun& mine = runs.mine;
  ASSERT_FALSE(mine.sentFaces.empty());
  EXPECT_EQ(std::count(mine.sentFaces.begin(), mine.sentFaces.end(), 6), static_cast<long>(mine.sentFaces.size()))
      << "every roll request claimed a six";
  EXPECT_EQ(mine.ownFaces, mine.serverFacesForMe) << "the die showed the server's numbers, roll for roll";
  EXPECT_EQ(mine.ownFaces.size(), mine.sentFaces.size()) << "each request was answered once";
  EXPECT_NE(std::count(mine.ownFaces.begin(), mine.ownFaces.end(), 6), static_cast<long>(mine.ownFaces.size()))
      << "the claimed sixes were not taken";
  EXPECT_EQ(runs.theirs.ownFaces, runs.theirs.serverFacesForMe);
  for (const ClientRun* run : {&mine, &runs.theirs}) EXPECT_EQ(run->diceLine, AllVerified(mine.revealedRolls));
}

// A table whose server sends one face its committed seed does not give: both clients play it as
// the server says, and both result screens warn.
TEST_F(OnlineMatchIntegrationTest, ARollNotDerivedFromTheCommittedSeedIsCaughtByBothClients) {
  const HttpResponse lie = server.PostJson("/__test/falseRoll", R"({"rollIndex":3})");
  ASSERT_TRUE(lie.Ok()) << lie.body;
  const Account first = Player("First Player", "9876555555");
  const Account second = Player("Second Player", "9876566666");
  const MatchRuns runs = PlayMatch(first, second);
  ASSERT_FALSE(runs.mine.winner.empty()) << "no winner within the time limit";
  for (const ClientRun* run : {&runs.mine, &runs.theirs})
    EXPECT_EQ(run->diceLine, MatchResult::DICE_NOT_VERIFIED);
  EXPECT_NE(runs.warnings.find("roll 3 should be"), std::string::npos) << runs.warnings;
}

// The game server floods one client with ten thousand countdown ticks while another seat has the
// turn. When the turn comes back to it, the flooded client plays it within seconds, as seen from
// the other client's board, which shows the hand-over at the same moment of the table.
TEST_F(OnlineMatchIntegrationTest, AFloodedClientPlaysItsNextTurnWithinSeconds) {
  constexpr int FLOOD = 10000;
  constexpr int ONE_BURST = 1000;  // the most one burst request sends
  constexpr double FEW_SECONDS = 5;
  const Account first = Player("Flooded Player", "9876533333");
  const Account second = Player("Watching Player", "9876544444");
  TableClock table(server);
  Client me(server, first);
  Client them(server, second);
  const WallClock::time_point start = WallClock::now();
  auto elapsed = [&start] { return std::chrono::duration<double>(WallClock::now() - start).count(); };
  auto frame = [&] {
    const double before = me.Seconds();
    me.Frame();
    them.Frame();
    const bool follows = table.Frame(me.Seconds() - before, me.Busy() || them.Busy());
    me.Play();
    them.Play();
    return follows;
  };
  auto runUntil = [&](const std::function<bool()>& done) {
    while (!done()) {
      if (elapsed() > REAL_LIMIT_SECONDS || me.Ended() || them.Ended() || !frame()) return false;
    }
    return true;
  };
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(frame());
  ASSERT_TRUE(me.SitDown() && them.SitDown());

  // Once the match runs and the turn is another seat's, the flood comes.
  auto turnOfOther = [&] {
    const auto& starts = them.Run().turnStarts;
    return me.Run().seated && !starts.empty() && starts.back().first != first.userId;
  };
  ASSERT_TRUE(runUntil(turnOfOther)) << "the match never reached another seat's turn";
  const int ticksBefore = me.Received("rollDiceTimer");
  for (int i = 0; i < FLOOD / ONE_BURST; ++i) {
    const HttpResponse answer = server.PostJson(
        "/__test/burst", json{{"socketId", me.SocketId()}, {"event", "rollDiceTimer"}, {"count", ONE_BURST}}.dump());
    ASSERT_TRUE(answer.Ok()) << answer.body;
  }
  const double floodedAt = me.Seconds();

  // The other board shows the turn handed to the flooded client, and the flooded client rolls
  // within seconds of it. The two clients go on frame by frame together, so their times compare;
  // the flooded client, whose backlog was trimmed, may be a few events ahead of the other board and
  // roll before that board shows the hand-over. Its first roll after the flood is that turn's.
  double handedOver = -1;
  ASSERT_TRUE(runUntil([&] {
    for (const auto& [userId, at] : them.Run().turnStarts)
      if (userId == first.userId && at > floodedAt) handedOver = at;
    return handedOver >= 0 && me.Received("rollDiceTimer") >= ticksBefore + FLOOD;
  })) << "the table never came back to the flooded client, or the flood never reached it";
  double rolled = -1;
  const bool played = runUntil([&] {
    for (double at : me.Run().ownRolls)
      if (at > floodedAt && rolled < 0) rolled = at;
    return rolled >= 0 || me.Seconds() > handedOver + 10 * FEW_SECONDS;
  });
  ASSERT_TRUE(played && rolled >= 0) << "the flooded client never played the turn handed to it";
  EXPECT_LE(rolled - handedOver, FEW_SECONDS);
  EXPECT_DOUBLE_EQ(me.Seconds(), them.Seconds()) << "the two clients' clocks went apart";
  std::printf("flooded client played %.1f s after the other board showed the hand-over\n", rolled - handedOver);
}

}  // namespace
}  // namespace ludo
