/*
 * Feeds an online match the JSON texts of game server events and checks what reaches the seats,
 * the fake host, the socket and the matchmaking screen. Most tests start the match with a table
 * report that puts "me", p2, p3 and p4 on seats 0 to 3, and then call the manager's event handlers
 * directly. Many effects come only after a delay or an animation, so the tests run the app for a
 * measured time before they look. The recorded socket calls show what the match itself sent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "OnlineMatchFixture.h"
#include "runtime/Image.h"
#include "support/LogCapture.h"

namespace ludo {
namespace {

using json = nlohmann::json;

TEST(OnlineMatchStart, OnlyAStartedFirstEntryReceivedWhileWaitingBuildsTheBoard) {
  struct Case {
    const char* what;
    SocketState state;
    json table;
    int reportsToMatchMaking;
  };
  // Each of these tables breaks one condition of a start: the flag is false, it is a number where
  // a JSON boolean is needed, or it is on an entry other than the first.
  json notStarted = OnlineMatchFixture::Table();
  notStarted[0]["isStart"] = false;
  json startAsNumber = OnlineMatchFixture::Table();
  startAsNumber[0]["isStart"] = 1;
  json startOnSecond = OnlineMatchFixture::Table();
  startOnSecond[0].erase("isStart");
  startOnSecond[1]["isStart"] = true;
  // While waiting, a table that does not start the match still goes to the matchmaking screen
  // once. While connecting, even a complete start is dropped without a word to that screen.
  const Case cases[] = {
      {"isStart false", SocketState::WaitingForOpponent, notStarted, 1},
      {"isStart a number", SocketState::WaitingForOpponent, startAsNumber, 1},
      {"isStart on the second entry", SocketState::WaitingForOpponent, startOnSecond, 1},
      {"started but still connecting", SocketState::Connecting, OnlineMatchFixture::Table(), 0},
  };
  for (const Case& c : cases) {
    OnlineMatchFixture m;
    // Set before the report goes in, because the state at that moment decides whether a start is
    // accepted.
    m.socket.state = c.state;
    m.Start(c.table);
    EXPECT_FALSE(m.manager->IsBoardInitialised()) << c.what;
    EXPECT_TRUE(m.socket.calls.empty()) << c.what;
    EXPECT_EQ(m.matchMaking.reports, c.reportsToMatchMaking) << c.what;
    EXPECT_FALSE(m.matchMaking.closed) << c.what;
  }
}

TEST(OnlineMatchStart, SeatsThePlayersOfTheServerAndStartsTheNamedTurn) {
  OnlineMatchFixture m;
  json table = OnlineMatchFixture::Table("p3");
  // A fraction tells cutting from rounding: 2.9 must give 2 lives, not 3.
  table[1]["totalLifes"] = 2.9;
  table[2]["image"] = "http://127.0.0.1:1/p3.png";
  m.Start(table);

  ASSERT_TRUE(m.manager->IsBoardInitialised());
  EXPECT_EQ(m.socket.calls, std::vector<std::string>{"table T1"});
  // Starting moves the socket from waiting to running, which makes the next report with a start
  // flag a mere refresh.
  EXPECT_EQ(m.socket.state, SocketState::Game_Running);
  EXPECT_TRUE(m.matchMaking.closed);
  EXPECT_EQ(m.matchMaking.messages, std::vector<std::string>{"Waiting For Opponent"});
  const std::vector<PlayerDetails>& players = m.host.match.playerDetails;
  ASSERT_EQ(players.size(), 4u);
  EXPECT_EQ(players[1].userName, "Name p2");
  EXPECT_EQ(players[1].playerLife, 2) << "lives are truncated";
  EXPECT_EQ(players[2].profileUrl, "http://127.0.0.1:1/p3.png");
  EXPECT_GE(m.host.saves, 1);
  EXPECT_EQ(m.Seat(0).playerDetails.userId, "me");
  EXPECT_EQ(m.Seat(2).playerDetails.userId, "p3");
  EXPECT_EQ(m.CurrentSeat(), 2);

  // A second start report while running refreshes the table but builds nothing new.
  m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(OnlineMatchFixture::Table("me")));
  m.app.RunFor(1.0);
  EXPECT_EQ(m.socket.calls.size(), 1u);
  // The refresh names "me", so the turn goes from seat 2 to seat 0, although the table id was not
  // sent a second time.
  EXPECT_EQ(m.CurrentSeat(), 0);
}

TEST(OnlineMatchStart, AComputerPlayerIsShownAsOneWhereAPersonsNumberWouldBe) {
  OnlineMatchFixture m;
  json table = OnlineMatchFixture::Table("me");
  table[1]["isBot"] = true;
  table[2]["isBot"] = false;
  table[3]["isBot"] = "yes";  // not a boolean: a person
  m.Start(table);
  // Reads the line on a seat's board that shows either the word for a computer player or a partly
  // hidden number. The checks look for the run of six asterisks only, not for the digits around
  // it.
  const auto mobile = [&m](int seat) {
    return m.app.Find("InGame/PlayerBoards/PlayerBoard" + std::to_string(seat) + "/mobile")->Get<Text>()->text;
  };
  EXPECT_TRUE(m.host.match.playerDetails[1].isBot);
  EXPECT_EQ(mobile(1), "Computer");
  EXPECT_NE(mobile(0).find("******"), std::string::npos) << mobile(0);
  for (int seat : {2, 3}) {
    EXPECT_FALSE(m.host.match.playerDetails[static_cast<std::size_t>(seat)].isBot) << seat;
    EXPECT_NE(mobile(seat).find("******"), std::string::npos) << seat << ": " << mobile(seat);
  }
}

TEST(OnlineMatchStart, ATableOfAnotherSizeIsSeatedAsTheServerSays) {
  // The fixture is set up for four players but the report lists two, and the report decides how
  // many are seated.
  OnlineMatchFixture m(GameMode::ONLINE, 4);
  json table = json::array({OnlineMatchFixture::Entry("me", true), OnlineMatchFixture::Entry("p2")});
  table[0]["isStart"] = true;
  table[0]["tableId"] = "T2";
  m.Start(table);
  ASSERT_TRUE(m.manager->IsBoardInitialised());
  std::vector<std::string> seated;
  // The list can hold null for a seat nobody took, so every walk over it has to skip those.
  for (PlayerScript* seat : m.manager->GetAllPlayers())
    if (seat) seated.push_back(seat->playerDetails.userId);
  EXPECT_EQ(seated, (std::vector<std::string>{"me", "p2"})) << "nobody sits twice";
}

// A user reported on two seats is seated once, on the first; the second entry never reaches the
// table, at the start or in a later report.
TEST(OnlineMatchStart, AUserOnTwoSeatsIsSeatedOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {"the user twice", {"me", "p2", "me", "p3"}},
      {"an opponent twice", {"me", "p2", "p2", "p3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnlineMatchFixture m(GameMode::ONLINE, 4);
    json table = json::array();
    // The turn flag follows the id, so in the second case both entries of p2 claim the turn.
    for (const std::string& id : c.reported) table.push_back(OnlineMatchFixture::Entry(id, id == "p2"));
    table[0]["isStart"] = true;
    table[0]["tableId"] = "T3";
    // Has to exist before the start, since the warning about the second seat is logged while the
    // players are being seated.
    LogCapture log(spdlog::level::warn);
    m.Start(table);
    ASSERT_TRUE(m.manager->IsBoardInitialised());
    EXPECT_EQ(log.Take("second seat").size(), 1u);
    std::vector<std::string> seated;
    for (PlayerScript* seat : m.manager->GetAllPlayers())
      if (seat) seated.push_back(seat->playerDetails.userId);
    // Sorted because this test is about who sits at the table, not about where.
    std::sort(seated.begin(), seated.end());
    EXPECT_EQ(seated, (std::vector<std::string>{"me", "p2", "p3"}));
    EXPECT_EQ(m.host.match.playerDetails.size(), 3u);

    // A later report whose second entry of p2 says it left and moves its tokens changes nothing.
    json report = table;
    // Without the flag this is an ordinary report of a running match.
    report[0].erase("isStart");
    report[2]["status"] = "Left";
    report[2]["fourToken"][0]["position"] = 20;
    m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(report));
    m.app.RunFor(1.0);
    PlayerScript* p2 = m.manager->GetPlayerObject("p2");
    ASSERT_NE(p2, nullptr);
    // Entry 2 is the repeated one in both cases. Here it belongs to p2; in the other case it is
    // the second entry of "me", which the check of the user's own seat covers.
    if (c.reported[2] == "p2") {
      EXPECT_FALSE(p2->IsLeft());
      EXPECT_EQ(p2->GetAllTokens()[0]->GetCurrentPos(), 0);
    }
    PlayerScript* me = m.manager->GetMyPlayerObject();
    ASSERT_NE(me, nullptr);
    EXPECT_FALSE(me->IsLeft());
  }
}

TEST(OnlinePlayerData, ServerPositionsLivesScoresAndDeparturesAreApplied) {
  OnlineMatchFixture m;
  m.Start();
  json table = OnlineMatchFixture::Table("p2");
  // Zero is the yard. Position 57 is still applied, whereas 58 is refused in the damaged reports
  // further down.
  table[1]["fourToken"] = json::array({{{"tokenIndex", 0}, {"position", 14}}, {{"tokenIndex", 1}, {"position", 52}},
                                      {{"tokenIndex", 2}, {"position", 0}}, {{"tokenIndex", 3}, {"position", 57}}});
  table[1]["totalLifes"] = 1;
  table[1]["Score"] = "42";
  table[2]["status"] = "Left";
  table[2]["fourToken"][0]["position"] = 9;
  // The fifth entry repeats index 0, and both entries for that token say 30. Whichever one was
  // read, the token would show 30, so a 0 proves that the whole list was refused.
  table[3]["fourToken"].push_back({{"tokenIndex", 0}, {"position", 30}});  // five tokens
  table[3]["fourToken"][0]["position"] = 30;
  m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(table));
  // Shorter than the 0.1 seconds that a report waits before any token has moved, so the tokens
  // must still be in the yard.
  m.app.RunFor(0.05);
  EXPECT_EQ(m.Positions(1), (std::vector<int>{0, 0, 0, 0})) << "positions wait for the position-check delay";
  m.app.RunFor(1.0);

  EXPECT_EQ(m.Positions(1), (std::vector<int>{14, 52, 0, 57}));
  EXPECT_EQ(m.Positions(2), (std::vector<int>{0, 0, 0, 0})) << "a departed player's positions are not recorded";
  EXPECT_EQ(m.Positions(3), (std::vector<int>{0, 0, 0, 0})) << "five tokens are not a report";
  EXPECT_TRUE(m.Seat(2).IsLeft());
  EXPECT_FALSE(m.Seat(1).IsLeft());
  EXPECT_EQ(m.Seat(1).playerDetails.playerLife, 1);
  EXPECT_EQ(m.Seat(1).playerDetails.Score, "42");
  const std::vector<Image*>& lives = m.Seat(1).GetLifeImages();
  ASSERT_FALSE(lives.empty());
  // Life pictures fill from the front: with one life left the first is filled and the second is
  // empty.
  EXPECT_EQ(lives[0]->spriteName, "InGame/LifeFilled");
  EXPECT_EQ(lives[1]->spriteName, "InGame/LifeEmpty");
  EXPECT_EQ(m.CurrentSeat(), 1);
}

// Seconds from a report that puts p2's first token on `position` until the board shows it there.
double SecondsUntilReportShown(OnlineMatchFixture& m, int position, const std::string& turn) {
  json table = OnlineMatchFixture::Table(turn);
  table[1]["fourToken"][0]["position"] = position;
  // Taken before the report is handed over, so the result covers the whole wait.
  const double sent = m.app.Now();
  m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(table));
  // The position must differ from the one already shown, or the wait would end at once; the
  // callers use 14 and then 20. The app is stepped until the token arrives, so the result can be a
  // little late, which the callers' tolerance of 0.05 allows for.
  EXPECT_TRUE(m.app.RunUntil([&] { return m.Token(1, 0).GetCurrentPos() == position; }, 3)) << position;
  return m.app.Now() - sent;
}

// Reports wait a short delay after the turn switch, and a longer one once a token has moved in the
// match (a running move must not be overtaken); the next match starts with the short one again.
TEST(OnlinePlayerData, ReportsWaitLongerOnlyAfterATokenMovedInTheSameMatch) {
  {
    // The inner block destroys this match before the next one is built. Anything remembered
    // outside the match would make the second one wait 0.9 seconds instead of 0.1.
    OnlineMatchFixture first;
    first.Start(OnlineMatchFixture::Table("p3"));
    EXPECT_NEAR(SecondsUntilReportShown(first, 14, "p4"), 0.1, 0.05);
    // The report before this gave the turn to p4, so the roll is for the current seat. The six
    // lets token 2 leave the yard, and that is the move which lengthens later waits.
    first.manager->OnDiceResultFound(OnlineMatchFixture::Event({{"userId", "p4"}, {"diceNumber", 6}}));
    first.app.RunFor(0.3);
    first.manager->OnTokenMoveEventFound(
        OnlineMatchFixture::Event({{"userId", "p4"}, {"tokenIndex", 2}, {"diceNum", 6}}));
    // Waits for the token to stand still first, so that the time of the move is not counted in the
    // 0.9 seconds measured next.
    ASSERT_TRUE(first.app.RunUntil([&] { return !first.Seat(3).IsMovingAnyToken(); }, 10));
    EXPECT_NEAR(SecondsUntilReportShown(first, 20, "p3"), 0.9, 0.05);
  }
  OnlineMatchFixture next;
  next.Start(OnlineMatchFixture::Table("p3"));
  EXPECT_NEAR(SecondsUntilReportShown(next, 14, "p4"), 0.1, 0.05);
}

TEST(OnlineReplay, AnotherPlayersRollAndMoveAreReplayedOnTheirSeat) {
  OnlineMatchFixture m;
  m.Start(OnlineMatchFixture::Table("p2"));
  m.manager->OnDiceResultFound(OnlineMatchFixture::Event({{"userId", "p2"}, {"diceNumber", 6}}));
  // A single frame is enough to start the animation but not to end it, so the tokens must not be
  // marked yet.
  m.app.RunFrame();
  EXPECT_TRUE(m.Seat(1).GetDice()->IsDiceAnimationRunning()) << "the roll is animated first";
  EXPECT_FALSE(m.Token(1, 2).IsActive());
  m.app.RunFor(0.3);
  EXPECT_EQ(m.Seat(1).GetDiceResult(), DiceNumber::SIX);
  EXPECT_TRUE(m.Token(1, 2).IsActive()) << "a six marks the yard tokens";

  m.manager->OnTokenMoveEventFound(OnlineMatchFixture::Event({{"userId", "p2"}, {"tokenIndex", 2}, {"diceNum", 6}}));
  m.app.RunUntil([&] { return !m.Seat(1).IsMovingAnyToken(); }, 10);
  // A six brings a token from the yard to position 1, not six squares on.
  EXPECT_EQ(m.Positions(1), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(m.socket.calls, std::vector<std::string>{"table T1"}) << "a remote seat reports nothing to the server";
}

TEST(OnlineReplay, OwnOrOutOfRangeRollsAndMovesChangeNothing) {
  // It is p2's turn, so each event fails for its own reason: it is the user's own roll, the face
  // lies outside 1 to 6 or is no number, or nobody at the table has that id.
  const std::string events[] = {
      R"([{"userId":"me","diceNumber":6}])",  R"([{"userId":"p2","diceNumber":0}])",
      R"([{"userId":"p2","diceNumber":7}])",  R"([{"userId":"p2","diceNumber":"six"}])",
      R"([{"userId":"nobody","diceNumber":6}])",
  };
  for (const std::string& event : events) {
    OnlineMatchFixture m;
    m.Start(OnlineMatchFixture::Table("p2"));
    m.manager->OnDiceResultFound(event);
    m.app.RunFor(0.3);
    EXPECT_FALSE(m.Seat(1).GetDice()->IsDiceAnimationRunning()) << event;
    // All seats are checked, because a six credited to the wrong player would mark tokens
    // somewhere else.
    for (int seat = 0; seat < 4; ++seat)
      for (int t = 0; t < 4; ++t) EXPECT_FALSE(m.Token(seat, t).IsActive()) << event;
  }
  // Tokens are numbered 0 to 3, so 4 is just past the end. The value 1e30 does not fit an int, and
  // C++ leaves such a conversion undefined, so the range has to be checked on the number as it was
  // read.
  const std::string moves[] = {
      R"([{"userId":"me","tokenIndex":0,"diceNum":6}])",
      R"([{"userId":"p2","tokenIndex":0,"diceNum":7}])",
      R"([{"userId":"p2","tokenIndex":4,"diceNum":6}])",
      R"([{"userId":"p2","tokenIndex":1e30,"diceNum":6}])",
  };
  for (const std::string& event : moves) {
    OnlineMatchFixture m;
    m.Start(OnlineMatchFixture::Table("p2"));
    m.manager->OnTokenMoveEventFound(event);
    m.app.RunFor(1.0);
    EXPECT_EQ(m.Positions(0), (std::vector<int>{0, 0, 0, 0})) << event;
    EXPECT_EQ(m.Positions(1), (std::vector<int>{0, 0, 0, 0})) << event;
  }
}

TEST(OnlineWinner, TheWinnerIsListedOnceAndTheResultFollowsTwoSecondsLater) {
  // The state is changed after the start, to show that the result appears even when the socket is
  // no longer in its running state.
  for (const SocketState state : {SocketState::Game_Running, SocketState::Null}) {
    OnlineMatchFixture m;
    m.Start();
    m.socket.state = state;
    json table = OnlineMatchFixture::Table("p2");
    table[2]["isWin"] = true;
    // Two entries claim the win in one report; only p3, the earlier in the table, is listed.
    table[3]["isWin"] = true;
    m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(table));
    m.app.RunFor(0.5);
    // Sent half a second after the first report. The checks at 1.9 and 2.1 seconds count from the
    // first one, so a repeat that restarted the wait would delay the screen to 2.5 seconds.
    m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(table));
    ASSERT_TRUE(m.host.match.winnersList.has_value());
    EXPECT_EQ(*m.host.match.winnersList, std::vector<std::string>{"p3"}) << "the first winner, once";
    m.app.RunFor(1.4);
    EXPECT_EQ(m.host.winnerScreens, 0);
    m.app.RunFor(0.2);
    EXPECT_EQ(m.host.winnerScreens, 1) << static_cast<int>(state);
  }
}

// At a table of three or four the server plays on without the user it dropped; its report is
// all the user learns, and it must end the match for them as a loss.
TEST(OnlineOut, AReportThatNoLongerSeatsTheUserEndsTheirMatchAsALoss) {
  struct Case {
    const char* what;
    // A plain function pointer will do, as the lambdas in the table capture nothing.
    void (*change)(nlohmann::json& table);
    bool out;
  };
  // Being out needs a clear statement in the user's own entry: a status of "Left" or no lives. An
  // entry that is merely absent proves nothing, and the match goes on.
  const Case cases[] = {
      {"the user's seat has left", [](nlohmann::json& t) { t[0]["status"] = "Left"; }, true},
      {"no lives left", [](nlohmann::json& t) { t[0]["totalLifes"] = 0; }, true},
      {"a report without the user's entry", [](nlohmann::json& t) { t.erase(0); }, false},
      {"one life left", [](nlohmann::json& t) { t[0]["totalLifes"] = 1; }, false},
      {"another player is out", [](nlohmann::json& t) { t[1]["status"] = "Left"; t[1]["totalLifes"] = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnlineMatchFixture m;
    m.Start();
    json table = OnlineMatchFixture::Table("p3");
    c.change(table);
    m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(table));
    // Just past the two seconds between the end of a match and its result screen.
    m.app.RunFor(2.1);
    EXPECT_EQ(m.host.winnerScreens, c.out ? 1 : 0);
    // The list is optional, so both an unset list and an empty one mean that there is no winner.
    EXPECT_FALSE(m.host.match.winnersList && !m.host.match.winnersList->empty()) << "nobody is declared the winner";
    if (c.out) {
      // Later reports of the others' play change nothing for the user any more.
      m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(table));
      m.app.RunFor(2.1);
      EXPECT_EQ(m.host.winnerScreens, 1);
    } else {
      EXPECT_EQ(m.CurrentSeat(), 2) << "the named turn goes on";
    }
  }
  // Before the match starts the reports list who has joined so far, and nobody is out yet.
  OnlineMatchFixture waiting;
  // This match is never started, so a list without the user must not be taken for their departure.
  json joined = json::array({OnlineMatchFixture::Entry("p2")});
  waiting.manager->OnPlayerDataFound(OnlineMatchFixture::Event(joined));
  waiting.app.RunFor(2.1);
  EXPECT_EQ(waiting.host.winnerScreens, 0);
}

TEST(OnlineOut, TheServerSayingSoEndsTheMatchOnceAndNotAfterTheResult) {
  OnlineMatchFixture m;
  m.Start();
  // Told twice in a row, the match must still show one result screen.
  m.manager->OnLocalPlayerOut();
  m.manager->OnLocalPlayerOut();
  m.app.RunFor(2.1);
  EXPECT_EQ(m.host.winnerScreens, 1);
  EXPECT_TRUE(m.Seat(0).IsLeft()) << "the user's tokens leave the board";
  // Once the game is stopped, a further notice must not open a second screen.
  m.manager->StopGame();
  m.manager->OnLocalPlayerOut();
  m.app.RunFor(2.1);
  EXPECT_EQ(m.host.winnerScreens, 1);
}

TEST(OnlineBotWinner, OnlyATextWithYesSetsTheFlag) {
  struct Case {
    const char* event;
    bool isBotWinner;
  };
  // The word may stand inside a longer text. A number, an empty list and text that is not JSON all
  // count as no.
  for (const Case& c : {Case{R"(["Yes"])", true}, Case{R"(["isBotWinner: Yes"])", true}, Case{R"(["No"])", false},
                        Case{R"([5])", false}, Case{R"([])", false}, Case{"garbage", false}}) {
    OnlineMatchFixture m;
    // Starts from the opposite value, so each event has to write the flag. Even an unreadable one
    // sets it to false and does not leave it as it was.
    m.manager->SetBotWinner(!c.isBotWinner);
    m.manager->OnBotFound(c.event);
    EXPECT_EQ(m.manager->IsBotWinner(), c.isBotWinner) << c.event;
  }
}

TEST(OnlineCountdowns, TurnTimeGoesToTheCurrentSeatAndMatchmakingTimeToItsScreen) {
  OnlineMatchFixture m;
  // The time may be a number or a text, and it is not padded: 7 shows as "00:7".
  m.manager->OnMatchStartCountDownFound(R"([12])");
  m.manager->OnMatchStartCountDownFound(R"(["7"])");
  EXPECT_EQ(m.matchMaking.times, (std::vector<std::string>{"00:12", "00:7"}));
  m.Start(OnlineMatchFixture::Table("p2"));
  m.manager->OnPlayerTurnCountDownFound(R"([11])");
  // The seat gets one second less than the server sent, 10 for 11.
  EXPECT_EQ(m.Seat(1).GetTurnRemainingTime(), 10);
  m.manager->OnPlayerTurnCountDownFound(R"([1e300])");
  m.manager->OnPlayerTurnCountDownFound(R"([{}])");
  EXPECT_EQ(m.Seat(1).GetTurnRemainingTime(), 999) << "a huge time is capped, an unreadable one dropped";
}

// The wait shows as whole seconds; what no table waits for leaves the last time shown.
TEST(OnlineCountdowns, TheMatchmakingWaitShowsAsBoundedWholeSeconds) {
  struct Case {
    std::string event;
    std::vector<std::string> shown;
  };
  // Unlike lives, a fraction is not cut off: 2.5 shows as 3. An hour, 3600, is the longest wait
  // shown, and 3601 is dropped. An empty list means that the screen was not called at all, also
  // for text with far more digits than a number type can hold.
  const Case cases[] = {
      {"[25]", {"00:25"}},
      {R"(["12"])", {"00:12"}},
      {"[2.5]", {"00:3"}},
      {"[3600]", {"00:3600"}},
      {"[3601]", {}},
      {"[1e308]", {}},
      {R"(["1e308"])", {}},
      {"[\"" + std::string(100000, '9') + "\"]", {}},
  };
  for (const Case& c : cases) {
    OnlineMatchFixture m;
    m.manager->OnMatchStartCountDownFound(c.event);
    // Only the start of the event goes into a failure message, as one case is over 100,000
    // characters long.
    EXPECT_EQ(m.matchMaking.times, c.shown) << c.event.substr(0, 20);
    EXPECT_TRUE(m.socket.calls.empty()) << "a huge wait is not a time-out";
  }
}

TEST(OnlineCountdowns, AnExpiredMatchmakingWaitLeavesTheTableToTheMenu) {
  struct Case {
    GameMode mode;
    const char* event;
  };
  // Zero and a negative time both count as expired, in either of these server modes.
  for (const Case& c : {Case{GameMode::ONLINE, "[0]"}, Case{GameMode::TOURNAMENT, "[-1]"}}) {
    OnlineMatchFixture m(c.mode);
    m.manager->OnMatchStartCountDownFound(c.event);
    EXPECT_EQ(m.matchMaking.messages, std::vector<std::string>{"Opponent waiting time out."}) << c.event;
    // The server is told at once, while the menu follows later: not yet after 1.9 seconds, but by
    // 4.2.
    EXPECT_EQ(m.socket.calls, std::vector<std::string>{"leave"});
    m.app.RunFor(1.9);
    EXPECT_TRUE(m.host.menuScreens.empty());
    m.app.RunFor(2.3);
    EXPECT_EQ(m.host.menuScreens, std::vector<int>{21}) << c.event;
  }
}

TEST(OnlineMalformed, DamagedReportsNeverCrashAndMoveNothing) {
  // The list goes from text that is not JSON, through JSON of the wrong shape, to entries that
  // name a real player but carry values of the wrong type or range, such as token -1 or position
  // 58.
  const std::string reports[] = {
      "",
      "not json",
      "[]",
      "{}",
      "[null]",
      R"([{"userId":"me"}])",
      R"([[5, null, "x"]])",
      R"([[{"userId":5.5,"status":"Active"}]])",
      R"([[{"userId":"p2"}]])",
      R"([[{"userId":"p2","status":"Active","totalLifes":1e308,"Score":{"a":1},"isOneKill":"x",
            "fourToken":[{"tokenIndex":0,"position":1e30}],"isturn":"true"}]])",
      R"([[{"userId":"p2","status":"Active","fourToken":[{"tokenIndex":-1,"position":5}]}]])",
      R"([[{"userId":"p2","status":"Active","fourToken":[{"tokenIndex":0,"position":58}]}]])",
      R"([[{"userId":"p2","status":"Active","fourToken":"0,0,0,0"}]])",
      R"([[{"userId":["p2"],"status":"Active"}]])",
  };
  // Every text goes to all six handlers, so each must also cope with a report laid out for another
  // event.
  for (const std::string& report : reports) {
    OnlineMatchFixture m;
    m.Start();
    m.manager->OnPlayerDataFound(report);
    m.manager->OnDiceResultFound(report);
    m.manager->OnTokenMoveEventFound(report);
    m.manager->OnMessageFound(report);
    m.manager->OnMatchStartCountDownFound(report);
    m.manager->OnPlayerTurnCountDownFound(report);
    m.app.RunFor(1.0);
    for (int seat = 0; seat < 4; ++seat) {
      EXPECT_EQ(m.Positions(seat), (std::vector<int>{0, 0, 0, 0})) << report;
      EXPECT_FALSE(m.Seat(seat).IsLeft()) << report;
      // Lives that are missing or unusable, such as 1e308, must leave the 3 in place. Read as zero
      // they would put a player out and could end the match.
      EXPECT_EQ(m.Seat(seat).playerDetails.playerLife, 3) << report;
    }
    EXPECT_EQ(m.host.winnerScreens, 0) << report;
  }
}

TEST(OnlineChat, AnotherPlayersChatShowsOverTheirSeatThenHides) {
  OnlineMatchFixture m;
  m.Start();
  Node* bubble = m.Seat(1).GetMessagePopUp();
  ASSERT_NE(bubble, nullptr);
  // Kept from before the first message, because the bubble changes its scale while it grows.
  const Vec2 normal = bubble->localScale;
  // The user's own line and a line from someone not at the table must open no bubble on any seat.
  for (const char* ignored : {R"([{"from":"me","to":"me","title":"m","desc":"mine"}])",
                              R"([{"from":"stranger","to":"stranger","title":"m","desc":"hi"}])"}) {
    m.manager->OnMessageFound(ignored);
    m.app.RunFrame();
    for (int seat = 0; seat < 4; ++seat) EXPECT_FALSE(m.Seat(seat).GetMessagePopUp()->ActiveSelf()) << ignored;
  }
  m.manager->OnMessageFound(R"([{"from":"p2","to":"p2","title":"m","desc":"well played"}])");
  // Long enough for the bubble to be open, yet its growth is still under way when the second line
  // arrives.
  m.app.RunFor(0.2);
  EXPECT_TRUE(bubble->ActiveSelf());
  EXPECT_EQ(bubble->Child(0)->Get<Text>()->text, "well played");
  // A second line while the first is still growing must not leave the bubble shrunk for good.
  m.manager->OnMessageFound(R"([{"from":"p2","to":"p2","title":"m","desc":"again"}])");
  m.app.RunFor(4.2);
  EXPECT_FALSE(bubble->ActiveSelf());
  // Compared exactly, so the bubble must return to its saved scale and not just come close to it.
  EXPECT_EQ(bubble->localScale.x, normal.x);
  EXPECT_EQ(bubble->localScale.y, normal.y);
}

}  // namespace
}  // namespace ludo
