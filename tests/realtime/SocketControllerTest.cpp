/*
 * Drives the game's socket controller against a fake client, a recording match and simulated time.
 * Incoming events and outgoing messages each wait in a queue that is worked off one per
 * QUEUE_STEP_SECONDS, so the tests either call Flush or run the clock before looking. The socket
 * state decides much of the behaviour: a lost connection starts the retry procedure and a server
 * refusal means the player is out only in a running match. The later groups cover waits that must
 * end, such as a silent table, unanswered join requests, refused seats and refunds, each giving
 * the user a way back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SocketFixture.h"
#include "screenkit/MessageScript.h"
#include "net/ServerAddresses.h"
#include "realtime/SocketController.h"

namespace ludo {
namespace {

using Kind = FakeSocketIoClient::Call::Kind;

// Spacing of both queues; the timing checks below are written in terms of it.
constexpr double STEP = SocketController::QUEUE_STEP_SECONDS;
// The steps fall on frame boundaries, so a time is within one frame of its due moment.
constexpr double FRAME_TOLERANCE = 0.02;

TEST(SocketControllerTest, FirstConnectionAsksForWhatTheModeNeeds) {
  struct Case {
    const char* name;
    GameMode mode;
    bool resuming;
    std::vector<std::string> emitted;  // after the connect, until the queue is empty
    bool tournamentServer;
  };
  // The first connnectsenduserid belongs to the connection itself, and the second announces the
  // JSON request that follows it. Playing with friends sends no request yet, so it shows just one.
  const std::vector<Case> cases = {
      {"online joins a room", GameMode::ONLINE, false, {"connnectsenduserid", "connnectsenduserid", "joinRoom"}, false},
      {"friends wait for their own request", GameMode::PlAY_WITH_FRIENDS, false, {"connnectsenduserid"}, false},
      {"tournament joins on its own server", GameMode::TOURNAMENT, false,
       {"connnectsenduserid", "connnectsenduserid", "joinTournament"}, true},
      {"a resumed match asks for the table", GameMode::ONLINE, true,
       {"connnectsenduserid", "connnectsenduserid", "userReconnect"}, false},
  };
  // The fixtures run on the shipped settings, whose two servers are apart, so the address opened
  // tells which one a mode uses.
  const ServerAddresses shipped(AppConfig::Load(std::string(LUDO_SOURCE_DIR) + "/config/default.json"));
  // If both addresses were equal, the comparison of the opened address could not tell which server
  // a mode chose.
  ASSERT_NE(shipped.SOCKET_BASE_URL(), shipped.TOURNAMENT_BASE_URL());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SocketFixture f(c.mode, c.resuming);
    ASSERT_EQ(f.Socket().Calls().size(), 1u);
    const auto& open = f.Socket().Calls()[0];
    ASSERT_EQ(open.kind, Kind::Open);
    EXPECT_EQ(open.url, c.tournamentServer ? shipped.TOURNAMENT_BASE_URL() : shipped.SOCKET_BASE_URL());
    EXPECT_EQ(open.options.path, "/socket.io/");
    EXPECT_EQ(open.options.connectTimeout, SecondsToMicros(4));
    EXPECT_EQ(f.controller->GetSocketState(), SocketState::Connecting);

    f.Socket().ClearCalls();
    f.ServerConnects("sid-1");
    f.Flush();
    // One more second after the queue is empty, so that a request sent too many would show up in
    // the list.
    f.App().RunFor(1);
    EXPECT_EQ(f.Emitted(), c.emitted);
    EXPECT_EQ(f.controller->GetSocketState(), SocketState::WaitingForOpponent);
    EXPECT_EQ(f.controller->SocketId(), "sid-1");
  }
}

TEST(SocketControllerTest, EveryConnectionCarriesTheServersSessionAndNoneWithoutOne) {
  SocketFixture f;
  ASSERT_EQ(f.Socket().Calls().size(), 1u);
  EXPECT_EQ(f.Socket().Calls()[0].options.auth, "") << "no session was opened: a bare connect";

  const std::string token = "Zx9_Qm3-ab12CD34ef56GH78ij90KL12mn34OP56qr7";
  // The session begins after the controller has opened its first connection. The reconnect must
  // therefore read the token at the moment of opening, not reuse what it had at the start.
  f.App().session.KeepFrom(R"({"status":1,"sessionToken":")" + token + R"("})", f.App().session.Generation());
  f.Socket().ClearCalls();
  f.controller->ReConnect();
  ASSERT_EQ(f.Socket().Calls().size(), 1u);
  EXPECT_EQ(f.Socket().Calls()[0].options.auth, R"({"token":")" + token + R"("})");
}

TEST(SocketControllerTest, DeviceModesRemoveTheController) {
  for (GameMode mode : {GameMode::OFFLINE, GameMode::LOCAL_PLAYER}) {
    // The controller is created in these modes too and then takes itself away; after a second
    // neither it nor the MatchSocket service can be found, and the client was never touched.
    SocketFixture f(mode);
    f.App().RunFor(1);
    EXPECT_TRUE(f.Socket().Calls().empty()) << static_cast<int>(mode);
    EXPECT_EQ(f.App().Service<SocketController>(), nullptr);
    EXPECT_EQ(f.App().Service<MatchSocket>(), nullptr);
  }
}

TEST(SocketControllerTest, EventsOfOneFrameAreHandledOnePerStepInArrivalOrder) {
  SocketFixture f;
  f.ServerConnects();
  f.Socket().Deliver("diceResult", R"([{"userId":"7","diceNumber":6}])");
  f.Socket().Deliver("moveTokenResult", R"([{"userId":"7","tokenIndex":1,"diceNum":6}])");
  f.Socket().Deliver("rollDiceTimer", "[12]");
  // No frame has run since the deliveries, so all three events share this arrival time.
  const double arrived = f.App().Now();
  f.App().RunFor(1);
  ASSERT_EQ(f.match.calls.size(), 3u);
  EXPECT_EQ(f.match.calls[0].handler, "OnDiceResultFound");
  EXPECT_EQ(f.match.calls[0].data, R"([{"userId":"7","diceNumber":6}])");
  EXPECT_EQ(f.match.calls[1].handler, "OnTokenMoveEventFound");
  EXPECT_EQ(f.match.calls[2].handler, "OnPlayerTurnCountDownFound");
  EXPECT_GT(f.match.calls[0].time, arrived) << "nothing is handled in the frame it arrives";
  // The first event may wait for a step that is already under way, so its delay has an upper
  // bound. The later ones are a full step apart.
  EXPECT_LE(f.match.calls[0].time - arrived, STEP + FRAME_TOLERANCE);
  for (std::size_t i = 1; i < f.match.calls.size(); ++i)
    EXPECT_NEAR(f.match.calls[i].time - f.match.calls[i - 1].time, STEP, FRAME_TOLERANCE) << i;
}

TEST(SocketControllerTest, OneMessageLeavesPerStepAndOnlyJsonOnesAreAnnounced) {
  SocketFixture f;
  f.ServerConnects();
  // Gets the connection's own messages out of the way, so that the indexes into Calls below start
  // at the first request.
  f.Flush();
  f.Socket().ClearCalls();
  f.controller->SendDiceRequest(5);
  f.controller->LeaveTable();
  f.controller->SendTokenMoveEvent("active", 2);
  std::vector<double> sentAt;
  std::size_t seen = 0;
  // Notes the frame in which each message leaves. The index seen lives outside the lambda, so a
  // call is looked at once, and announcements are skipped because they go out together with the
  // message they precede.
  f.App().RunUntil([&] {
    const auto& calls = f.Socket().Calls();
    for (; seen < calls.size(); ++seen)
      if (calls[seen].eventName != SocketController::ANNOUNCE_EVENT) sentAt.push_back(f.App().Now());
    return sentAt.size() == 3;
  }, 5);
  // Three requests make five emits: the roll and the move are JSON and get an announcement each,
  // while leaving the table gets none. In Calls that puts diceRoll at index 1 and leftFromTable at
  // index 2.
  EXPECT_EQ(f.Emitted(), (std::vector<std::string>{"connnectsenduserid", "diceRoll", "leftFromTable",
                                                   "connnectsenduserid", "moveToken"}));
  ASSERT_EQ(sentAt.size(), 3u);
  EXPECT_NEAR(sentAt[1] - sentAt[0], STEP, FRAME_TOLERANCE);
  EXPECT_NEAR(sentAt[2] - sentAt[1], STEP, FRAME_TOLERANCE);
  const auto& calls = f.Socket().Calls();
  EXPECT_FALSE(calls[2].json) << "leaving the table sends a plain string";
  EXPECT_EQ(calls[2].argument, "");
  EXPECT_TRUE(calls[1].json);
}

// Runs the procedure to its end from a drop of a running match, recording when connections open.
std::vector<double> OpensDuring(SocketFixture& f, double seconds, double& dropAt) {
  f.ServerConnects();
  // The procedure is meant for a match in play, so the state is set by hand before the connection
  // drops.
  f.controller->SetSocketState(SocketState::Game_Running);
  f.Socket().ClearCalls();
  f.Socket().MakeDisconnect();
  dropAt = f.App().Now();
  std::vector<double> opens;
  std::size_t seen = 0;
  // The predicate ends the run at this time; the limit of seconds + 1 passed to RunUntil is a
  // backstop.
  const double end = f.App().Now() + seconds;
  f.App().RunUntil([&] {
    const auto& calls = f.Socket().Calls();
    for (; seen < calls.size(); ++seen)
      if (calls[seen].kind == Kind::Open) opens.push_back(f.App().Now());
    return f.App().Now() >= end;
  }, seconds + 1);
  return opens;
}

TEST(SocketControllerTest, ConnectionThatNeverOpensIsRetriedOnScheduleThenReported) {
  SocketFixture f;
  double dropAt = 0;
  // Stops between the last attempt at 28 seconds and the report at 30, so the state just before
  // giving up can be checked.
  const std::vector<double> opens = OpensDuring(f, 29.5, dropAt);
  ASSERT_EQ(opens.size(), 11u);
  const double start = opens[0];
  EXPECT_LE(start - dropAt, STEP + FRAME_TOLERANCE) << "the disconnect is handled at the next step";
  // Seconds from the first attempt: one at 0, one at 1, then one every 3 seconds, which makes 1 +
  // 3 * 9 = 28 the eleventh and last.
  const std::vector<int> schedule = {0, 1, 4, 7, 10, 13, 16, 19, 22, 25, 28};
  for (std::size_t i = 0; i < opens.size(); ++i) EXPECT_NEAR(opens[i] - start, schedule[i], FRAME_TOLERANCE) << i;
  EXPECT_EQ(f.controller->GetSocketState(), SocketState::ReConnecting);
  EXPECT_FALSE(f.ui.ui->IsScreenActive(InGameScreens::Message));

  f.App().RunUntil([&] { return f.ui.ui->IsScreenActive(InGameScreens::Message); }, 2);
  // The last attempt gets two seconds before the procedure gives up, ends and shows the message.
  EXPECT_NEAR(f.App().Now() - start, 30, 0.1);
  EXPECT_EQ(f.ui.TextOf(f.ui.Path(InGameScreens::Message, "Desc")),
            "ReConnect Attempt failed, please check your network connection");
  EXPECT_FALSE(f.controller->IsProcedureRunning());

  // "Retry" starts the procedure again at once.
  f.App().RunFrame();
  Node* message = f.ui.ui->GetScreen(InGameScreens::Message);
  ASSERT_NE(message, nullptr);
  ASSERT_NE(message->Get<MessageScript>(), nullptr);
  const int before = f.Opens();
  message->Get<MessageScript>()->OnClickOnYes();
  EXPECT_TRUE(f.controller->IsProcedureRunning());
  // No frame runs between the click and this check, so the new connection has to be opened inside
  // the click handler.
  EXPECT_EQ(f.Opens(), before + 1);
}

// The client outlives the scene; what it still has to tell, and a message the controller showed,
// must not reach a controller that is gone (a delivery would run in freed memory under ASan).
TEST(SocketControllerTest, AControllerThatIsGoneHearsNothingMoreOfTheClient) {
  SocketFixture f;
  double dropAt = 0;
  // The list of opens is not needed; the call serves to bring the procedure close to its report.
  OpensDuring(f, 29.5, dropAt);
  ASSERT_TRUE(f.App().RunUntil([&] { return f.ui.ui->IsScreenActive(InGameScreens::Message); }, 2));
  f.App().RunFrame();
  // The message is part of the in-game screens and outlives the controller, so its retry callback
  // can still be pressed after the controller is destroyed.
  MessageScript* retry = f.ui.ui->GetScreen(InGameScreens::Message)->Get<MessageScript>();
  ASSERT_NE(retry, nullptr);

  f.controller->GetNode().Destroy();
  f.App().RunFrame();
  ASSERT_EQ(f.App().Service<SocketController>(), nullptr);
  // From here the client reports a connect, an event, an error and a disconnect, so each kind of
  // callback is tried without a controller.
  f.Socket().MakeConnect("sid-9");
  f.Socket().Deliver("playerObject", R"([[{"userId":"42","status":"Active"}]])");
  f.Socket().MakeError("late error");
  f.Socket().MakeDisconnect();
  f.App().RunFor(1);
  // Counted after the late callbacks, so the comparison below isolates what the retry click does.
  const int opens = f.Opens();
  retry->OnClickOnYes();
  f.App().RunFor(5);
  EXPECT_EQ(f.Opens(), opens) << "the message's retry belonged to the controller that went";
  EXPECT_TRUE(f.match.calls.empty());
}

TEST(SocketControllerTest, ReturningConnectionEndsTheProcedureAndAsksForTheTable) {
  SocketFixture f;
  f.ServerConnects();
  f.controller->SetSocketState(SocketState::Game_Running);
  f.Flush();
  f.Socket().ClearCalls();
  f.Socket().MakeDisconnect();
  f.App().RunFor(2);
  // A second drop while the procedure runs must not start another one.
  f.Socket().MakeDisconnect();
  // Together with the two seconds above this makes 9.9 seconds since the drop. The fifth attempt
  // is due at 10, so four opens show that the second drop neither restarted the schedule nor added
  // one beside it.
  f.App().RunFor(8 - 0.1);
  EXPECT_EQ(f.Opens(), 4) << "opened at 0, 1, 4 and 7 seconds only";
  f.Socket().MakeConnect("sid-2");
  // The procedure looks at the connection once a second, hence slightly more than a second here.
  f.App().RunFor(1.2);
  EXPECT_FALSE(f.controller->IsProcedureRunning()) << "noticed at the next one-second check";
  f.Flush();
  // Long enough for a procedure that is still alive to open again and give up; neither may happen.
  f.App().RunFor(30);
  EXPECT_EQ(f.Opens(), 4);
  EXPECT_FALSE(f.ui.ui->IsScreenActive(InGameScreens::Message));
  std::vector<std::string> emitted = f.Emitted();
  ASSERT_GE(emitted.size(), 2u);
  EXPECT_EQ(emitted.back(), "userReconnect");
  // The table id is taken from the match record, which is empty in this fixture.
  EXPECT_EQ(f.Socket().Calls().back().argument, R"({"userId":"42","tableId":"","playerType":"Real"})");

  // The table's state brings the match back.
  f.Socket().Deliver("playerObject", R"([[{"userId":"42","isStart":true}]])");
  f.App().RunFor(0.5);
  EXPECT_EQ(f.controller->GetSocketState(), SocketState::Game_Running);
  ASSERT_FALSE(f.match.calls.empty());
  EXPECT_EQ(f.match.calls.back().handler, "OnPlayerDataFound");
}

TEST(SocketControllerTest, LostNetworkClosesOnlyARunningMatch) {
  struct Case {
    SocketState state;
    bool reconnects;
  };
  // Losing the network closes the connection and starts the retries in a running match. While
  // waiting for an opponent the controller leaves the open connection as it is.
  for (const Case c : {Case{SocketState::Game_Running, true}, Case{SocketState::WaitingForOpponent, false}}) {
    SocketFixture f;
    f.ServerConnects();
    f.controller->SetSocketState(c.state);
    f.App().network.SetReachable(false);
    // The loss is found by watching the network, not by a callback from the client, so the test
    // has to let some time pass.
    f.App().RunFor(2.5);
    EXPECT_EQ(f.controller->IsProcedureRunning(), c.reconnects) << static_cast<int>(c.state);
    EXPECT_EQ(f.Socket().IsConnected(), !c.reconnects);
  }
}

TEST(SocketControllerTest, TableStateAnswersAndTournamentRefusals) {
  struct Case {
    const char* name;
    GameMode mode;
    const char* event;
    const char* data;
    const char* message;  // nullptr: no message
    bool leaves;          // leftFromTable queued at once
  };
  // The state is still WaitingForOpponent, so a refused rejoin shows a message and leaves the
  // table; in a running match the same refusal puts the player out instead. Texts in
  // sessionMessage matter in tournaments alone, where anything but "Success" counts as a refusal.
  const std::vector<Case> cases = {
      {"rejoin refused", GameMode::ONLINE, "userReconnectMsg", R"(["Reconnect Failed"])", "Previous match not found", true},
      {"rejoin accepted", GameMode::ONLINE, "userReconnectMsg", R"(["Reconnect Success"])", nullptr, false},
      {"tournament refused", GameMode::TOURNAMENT, "sessionMessage", R"(["Not registered"])", "Something went wrong", false},
      {"tournament accepted", GameMode::TOURNAMENT, "sessionMessage", R"(["Success"])", nullptr, false},
      {"session text outside tournaments", GameMode::ONLINE, "sessionMessage", R"(["Not registered"])", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SocketFixture f(c.mode);
    f.ServerConnects();
    f.Flush();
    f.Socket().ClearCalls();
    f.Socket().Deliver(c.event, c.data);
    // Both the incoming event and the leave message that it may cause have to pass their queues
    // before the checks.
    f.App().RunFor(1);
    EXPECT_EQ(f.ui.ui->IsScreenActive(InGameScreens::Message), c.message != nullptr);
    if (c.message) {
      EXPECT_EQ(f.ui.TextOf(f.ui.Path(InGameScreens::Message, "Desc")), c.message);
    }
    EXPECT_EQ(f.Emitted(), c.leaves ? std::vector<std::string>{"leftFromTable"} : std::vector<std::string>{});
  }
}

TEST(SocketControllerTest, ResetEmptiesTheQueuesAndStopsTheSteps) {
  for (const bool pending : {false, true}) {
    SocketFixture f;
    f.ServerConnects();
    f.Flush();
    // Leaves one message in the outbound queue and, with the delivery below, one event in the
    // inbound queue, so the reset has something to empty on both sides.
    f.controller->SendDiceRequest(2);
    f.Socket().Deliver("rollDiceTimer", "[5]");
    // One plain frame: jumping to the next wake would land on a queue step.
    f.App().skipIdleFrames = false;
    f.App().RunFrame();
    f.Socket().ClearCalls();
    // The two resets differ in the state they leave: the pending one ends in ReConnecting, the
    // plain one in Null. The rest of the checks are the same for both.
    pending ? f.controller->ResetConnection_pending() : f.controller->ResetConnection();
    EXPECT_EQ(f.controller->GetSocketState(), pending ? SocketState::ReConnecting : SocketState::Null);
    EXPECT_FALSE(f.Socket().IsConnected());
    // Sent after the reset, so this message would have to be carried by a step that was still
    // running; no emit may follow.
    f.controller->LeaveTable();
    f.App().RunFor(2);
    EXPECT_TRUE(f.Emitted().empty()) << "no step runs after a reset";
    EXPECT_TRUE(f.match.calls.empty());
    EXPECT_FALSE(f.controller->IsProcedureRunning()) << "the app's own close is no lost connection to recover";
  }
}

TEST(SocketControllerTest, ComingBackFromTheBackgroundCoversTheTableForAWhile) {
  // The cover lasts 5 seconds over a running match and 3 while waiting. The checks fall 0.1
  // seconds after the return, 0.2 before the end and 1.3 after it.
  for (const auto& [state, seconds] : {std::pair{SocketState::Game_Running, 5.0}, std::pair{SocketState::WaitingForOpponent, 3.0}}) {
    SocketFixture f;
    f.ServerConnects();
    f.controller->SetSocketState(state);
    f.ui.game->OnServerMatchResumed.Invoke();
    f.App().RunFor(0.1);
    EXPECT_TRUE(f.ui.ui->IsScreenActive(InGameScreens::LoadingScreen));
    f.App().RunFor(seconds - 0.3);
    EXPECT_TRUE(f.ui.ui->IsScreenActive(InGameScreens::LoadingScreen)) << seconds;
    f.App().RunFor(1.5);
    EXPECT_FALSE(f.ui.ui->IsScreenActive(InGameScreens::LoadingScreen)) << seconds;
  }
}

TEST(SocketControllerTest, TableIdIsSharedWithTheMatchAndAnnounced) {
  SocketFixture f;
  std::vector<std::string> announced;
  const Subscription watch = f.controller->OnTableIDFOundEvent.Subscribe([&](std::string id) { announced.push_back(id); });
  // An empty id is not announced, so the listener hears "T-9" alone.
  f.controller->SetTableId("");
  f.controller->SetTableId("T-9");
  EXPECT_EQ(announced, std::vector<std::string>{"T-9"});
  EXPECT_EQ(f.ui.game->matchDetails.tableId, "T-9");
  EXPECT_EQ(f.controller->TableId(), "T-9");
}

#ifndef NDEBUG
TEST(SocketControllerTest, DebugKeyStartsTheReconnectProcedure) {
  SocketFixture f;
  f.ServerConnects();
  // The key is read when a frame runs. The handling exists in builds without NDEBUG, and so does
  // this test.
  f.App().world.GetInput().QueueKeyDown(CharKey('O'));
  f.App().RunFrame();
  EXPECT_TRUE(f.controller->IsProcedureRunning());
  EXPECT_EQ(f.controller->GetSocketState(), SocketState::ReConnecting);
}
#endif

}  // namespace
}  // namespace ludo

namespace ludo {
namespace {

// A running table whose server falls silent: the client asks where the match stands, and the
// answer (or its absence) ends the wait.
struct SilentTable : SocketFixture {
  SilentTable() {
    ServerConnects();
    controller->SetSocketState(SocketState::Game_Running);
    Flush();
    // Forgets the messages of the connect phase, so that Asked reports questions raised by the
    // silence alone.
    Socket().ClearCalls();
  }
  // Searches all emits since the last clearing, so it stays true once the question has gone out.
  [[nodiscard]] bool Asked() { return std::ranges::count(Emitted(), std::string("userReconnect")) > 0; }
};

TEST(SocketControllerTest, ATableThatCountsDownIsNeverAskedAbout) {
  SilentTable f;
  for (int second = 0; second < 60; ++second) {
    // One tick a second, running from 20 down to 1 and starting over, as turns would. Each tick
    // has to restart the measured silence.
    f.Socket().Deliver("rollDiceTimer", "[" + std::to_string(20 - second % 20) + "]");
    f.App().RunFor(1);
  }
  EXPECT_FALSE(f.Asked());
  EXPECT_FALSE(f.ui.ui->IsScreenActive(InGameScreens::Message));
}

TEST(SocketControllerTest, ASilentTableIsAskedAboutAndARefusalPutsTheUserOut) {
  SilentTable f;
  // Two seconds short of the limit nothing may be asked. The next 4.5 seconds end 2.5 past it,
  // which leaves room for the check and for the outbound queue.
  f.App().RunFor(SocketController::TABLE_SILENCE_SECONDS - 2);
  EXPECT_FALSE(f.Asked());
  f.App().RunFor(4.5);
  ASSERT_TRUE(f.Asked());
  f.Socket().Deliver("userReconnectMsg", R"(["Reconnect Failed"])");
  f.App().RunFor(0.5);
  ASSERT_FALSE(f.match.calls.empty());
  // The match is running, so the refusal goes to the match as the player being out, unlike a
  // refused rejoin before play.
  EXPECT_EQ(f.match.calls.back().handler, "OnLocalPlayerOut");
  EXPECT_FALSE(f.ui.ui->IsScreenActive(InGameScreens::Message)) << "the result screen tells the user, not a message";
}

TEST(SocketControllerTest, ATableThatStaysSilentAfterTheQuestionEndsWithAWayBack) {
  SilentTable f;
  f.App().RunFor(SocketController::TABLE_SILENCE_SECONDS + 2.5);
  ASSERT_TRUE(f.Asked());
  // The question opens a second wait of the same length. When that passes without an answer as
  // well, the controller gives up without asking again.
  f.App().RunFor(SocketController::TABLE_SILENCE_SECONDS + 2.5);
  ASSERT_TRUE(f.ui.ui->IsScreenActive(InGameScreens::Message));
  EXPECT_EQ(f.ui.TextOf(f.ui.Path(InGameScreens::Message, "Desc")), "Server not reachable");
  EXPECT_EQ(std::ranges::count(f.Emitted(), std::string("userReconnect")), 1) << "asked once";
  f.App().RunFor(0.6);
  ASSERT_TRUE(f.App().Tap(f.ui.Path(InGameScreens::Message, "Single/Ok")));
  EXPECT_TRUE(f.App().RunUntil([&] { return f.ui.game->GetSceneName() == GameScenes::MainMenu; }, 5))
      << "OK leaves the table";
}

}  // namespace
}  // namespace ludo

namespace ludo {
namespace {

// Join requests are asked for behind the loading screen; the wait ends with a way back whether
// the server never connects or never answers.
TEST(SocketControllerTest, JoinRequestsThatNeverComeEndTheLoadingWithAWayBack) {
  // The wait is measured from the opening of the screen or the request, not from a reply, so it
  // has to end even when no request could be sent.
  for (const bool connects : {true, false}) {
    SCOPED_TRACE(connects ? "connected, no answer" : "never connected");
    // The last argument starts the scene as the list of join requests, which is why the loading
    // screen is up before anything has been received.
    SocketFixture f(GameMode::PlAY_WITH_FRIENDS, false, true);
    ASSERT_TRUE(f.ui.ui->IsScreenActive(InGameScreens::LoadingScreen));
    if (connects) {
      f.ServerConnects();
      f.Flush();
      EXPECT_EQ(std::ranges::count(f.Emitted(), std::string("getPendingMatches")), 1);
    }
    f.App().RunFor(SocketController::PENDING_ANSWER_SECONDS - 1);
    EXPECT_TRUE(f.ui.ui->IsScreenActive(InGameScreens::LoadingScreen));
    // Moves from one second before the limit to half a second after it, so the loading screen must
    // give way to the message inside this window.
    f.App().RunFor(1.5);
    EXPECT_FALSE(f.ui.ui->IsScreenActive(InGameScreens::LoadingScreen));
    ASSERT_TRUE(f.ui.ui->IsScreenActive(InGameScreens::Message));
    EXPECT_EQ(f.ui.TextOf(f.ui.Path(InGameScreens::Message, "Desc")), "Server not reachable");
    f.App().RunFor(0.6);
    ASSERT_TRUE(f.App().Tap(f.ui.Path(InGameScreens::Message, "Single/Ok")));
    EXPECT_TRUE(f.App().RunUntil([&] { return f.ui.game->GetSceneName() == GameScenes::MainMenu; }, 5));
  }
}

}  // namespace
}  // namespace ludo

namespace ludo {
namespace {

TEST(SocketControllerTest, TheServersPlayerOutNoticeEndsOnlyTheUsersOwnRunningMatch) {
  struct Case {
    const char* what;
    SocketState state;
    const char* data;
    bool out;
  };
  // The notice counts when it names the user, "42" as text or 42 as a number, and the match is
  // running. Someone else's id, no id, a bare text or a match not yet started changes nothing.
  const Case cases[] = {
      {"the user, at a running table", SocketState::Game_Running,
       R"([{"tableId":"7","userId":"42","result":"Lose","reason":"No lives left"}])", true},
      {"a number for an id", SocketState::Game_Running, R"([{"userId":42}])", true},
      {"another player", SocketState::Game_Running, R"([{"userId":"43"}])", false},
      {"no one named", SocketState::Game_Running, R"([{"result":"Lose"}])", false},
      {"not an object", SocketState::Game_Running, R"(["42"])", false},
      {"before the match", SocketState::WaitingForOpponent, R"([{"userId":"42"}])", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SocketFixture f;
    f.ServerConnects();
    f.controller->SetSocketState(c.state);
    // Drops calls made during the connect, so that the last handler can only come from the notice.
    f.match.calls.clear();
    f.Socket().Deliver("playerOut", c.data);
    f.App().RunFor(0.1);
    const bool out = !f.match.calls.empty() && f.match.calls.back().handler == "OnLocalPlayerOut";
    EXPECT_EQ(out, c.out);
  }
}

// A seat the server will not give, or a paid table that gave its fee back: the server's message
// with a way back to the menu, and nothing the server sends after it about that table counts.
TEST(SocketControllerTest, ARefusedSeatOrARefundIsShownWithAWayBackToTheMenu) {
  struct Case {
    const char* what;
    GameMode mode;
    const char* event;
    const char* data;
    const char* message;
    bool leaves;  // OK goes back to the menu
  };
  // The server's own text is shown when there is one. The ended session has no message member and
  // gets the general sentence. A declined join request concerns no seat, so the table stays open
  // and OK keeps the user where they are.
  const Case cases[] = {
      {"a paid room refused", GameMode::ONLINE, "joinRefused",
       R"([{"event":"joinRoom","reason":"INSUFFICIENT_BALANCE","message":"Insufficient balance"}])",
       "Insufficient balance", true},
      {"a tournament refused", GameMode::TOURNAMENT, "joinRefused",
       R"([{"event":"joinTournament","reason":"NOT_REGISTERED","message":"Not registered"}])", "Not registered", true},
      {"a session the server ended", GameMode::ONLINE, "joinRefused",
       R"([{"event":"connnectsenduserid","reason":"LOGIN_FIRST"}])", "The table could not be joined.", true},
      {"a request that is no seat", GameMode::PlAY_WITH_FRIENDS, "joinRefused",
       R"([{"event":"sendJoinRequest","reason":"REQUEST_DECLINED","message":"Your request to join was declined"}])",
       "Your request to join was declined", false},
      {"a refund", GameMode::ONLINE, "entryRefund",
       R"([{"tableId":"9","refund":"10.00","mainWallet":"110.00","winWallet":"5.50",
            "message":"No opponent joined in time. Your entry fee of 10.00 is back in your wallet."}])",
       "No opponent joined in time. Your entry fee of 10.00 is back in your wallet.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SocketFixture f(c.mode);
    f.ServerConnects();
    f.Flush();
    f.Socket().ClearCalls();
    f.match.calls.clear();
    f.Socket().Deliver(c.event, c.data);
    // What a refusing server sends next about the same table.
    f.Socket().Deliver("sessionMessage", R"(["Insufficient balance"])");
    // A table closed by the refusal ignores this last countdown, since letting it through would
    // start a match behind the message. After a declined request the table is still alive and the
    // countdown must be heard.
    f.Socket().Deliver("startRoundWaiting", "[0]");
    f.App().RunFor(3);
    ASSERT_TRUE(f.ui.ui->IsScreenActive(InGameScreens::Message));
    // In the tournament case the sessionMessage that follows would by itself show "Something went
    // wrong"; it must not replace the reason given first.
    EXPECT_EQ(f.ui.TextOf(f.ui.Path(InGameScreens::Message, "Desc")), c.message);
    const bool countdownHeard = std::ranges::any_of(
        f.match.calls, [](const RecordingMatch::Call& call) { return call.handler == "OnMatchStartCountDownFound"; });
    EXPECT_EQ(countdownHeard, !c.leaves) << "the table's last countdown speaks only while the table is not closed";
    // Still false while the message is up: the way to the menu starts with the tap on OK, not with
    // the refusal.
    EXPECT_FALSE(f.ui.game->IsLoadLudo);
    ASSERT_TRUE(f.App().Tap(f.ui.Path(InGameScreens::Message, "Single/Ok")));
    f.App().RunFor(1);
    EXPECT_EQ(f.ui.game->IsLoadLudo, c.leaves) << "OK goes back to the menu";
    EXPECT_EQ(std::ranges::count(f.Emitted(), std::string("leftFromTable")), 0) << "there is no seat to leave";
  }
}

TEST(SocketControllerTest, ARefundShowsTheServersWalletsAndOnlyWellFormedOnes) {
  struct Case {
    const char* what;
    SocketState state;
    const char* data;
    const char* mainWallet;
    const char* winWallet;
    bool shown;
  };
  // The amounts replace the wallets in the form they came in: "110.00" keeps its zeros and the
  // number 110 becomes "110". Each unusable value keeps the old 20.00 or 3.00, yet the refund is
  // still reported. An argument that is no object, or a refund during a running match, is ignored
  // altogether.
  const Case cases[] = {
      {"the refund", SocketState::WaitingForOpponent, R"([{"mainWallet":"110.00","winWallet":"5"}])", "110.00", "5", true},
      {"unusable amounts", SocketState::WaitingForOpponent,
       R"([{"mainWallet":"-5.00","winWallet":"1e9","message":""}])", "20.00", "3.00", true},
      {"amounts as numbers", SocketState::WaitingForOpponent, R"([{"mainWallet":110,"winWallet":5.5}])", "110", "5.5", true},
      {"not an object", SocketState::WaitingForOpponent, R"(["110.00"])", "20.00", "3.00", false},
      {"during a running match", SocketState::Game_Running, R"([{"mainWallet":"110.00"}])", "20.00", "3.00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SocketFixture f;
    f.ui.game->playerPersonalDetails.mainWallet = "20.00";
    f.ui.game->playerPersonalDetails.winWallet = "3.00";
    f.ServerConnects();
    f.controller->SetSocketState(c.state);
    f.Socket().Deliver("entryRefund", c.data);
    f.App().RunFor(0.5);
    EXPECT_EQ(f.ui.game->playerPersonalDetails.mainWallet, c.mainWallet);
    EXPECT_EQ(f.ui.game->playerPersonalDetails.winWallet, c.winWallet);
    EXPECT_EQ(f.ui.ui->IsScreenActive(InGameScreens::Message), c.shown);
    if (c.shown) {
      // The cases with a message have either no text of their own or an empty one, so both must
      // fall back to the standard sentence.
      EXPECT_EQ(f.ui.TextOf(f.ui.Path(InGameScreens::Message, "Desc")), TableRefusals::REFUND_TEXT);
    }
  }
}

}  // namespace
}  // namespace ludo
