/*
 * Checks the offer to continue a previous match, from the start of the program to the rejoined
 * table. A checker in the menu scene opens a side connection, identifies the user, asks about the
 * stored table and requests the player counts. A success answer brings up a message: Yes loads the
 * game scene, whose own socket then rejoins the table, while No leaves the table and ends the
 * check. The tests play the server through SideConnects and ServerAnswers, and many assertions
 * depend on how much simulated time has passed since those calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "contracts/InGameShell.h"
#include "net/ServerAddresses.h"
#include "realtime/CheckPreviousGameStatus.h"
#include "realtime/MenuStartFixture.h"
#include "realtime/SocketController.h"

namespace ludo {
namespace {

using Emits = std::vector<std::pair<std::string, std::string>>;
constexpr const char* OFFER = "Previous match is not ended yet, do you wants to continue from last match?";

TEST(ResumeCheck, AtStartItAsksAboutTheStoredTableOnAConnectionOfItsOwn) {
  struct Case {
    const char* name;
    std::string storedTable;
    bool signedIn;
    Emits emitted;
  };
  // The order of the emits is part of the check: the user id goes out before the question about
  // the table. Without a stored table or a signed-in user both are left out and the counts are
  // still requested.
  const std::vector<Case> cases = {
      {"a stored table is asked about once the connection says whose it is", "5550001234", true,
       {{"connnectsenduserid", R"({"userId":"7","socketId":"side-1"})"},
        {"userReconnect", R"({"userId":"7","tableId":"5550001234","playerType":"Real"})"},
        {"onlinePlayerCount", ""}}},
      {"no stored table: only the counts", "", true, {{"onlinePlayerCount", ""}}},
      {"nobody signed in: only the counts", "5550001234", false, {{"onlinePlayerCount", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuStartFixture f(c.storedTable, c.signedIn);
    ASSERT_NE(f.Checker(), nullptr);
    ASSERT_FALSE(f.Side().Calls().empty());
    // The connection is opened during the fixture's start, so its Open must be the first recorded
    // call.
    const auto& open = f.Side().Calls().front();
    ASSERT_EQ(open.kind, FakeSocketIoClient::Call::Kind::Open);
    EXPECT_EQ(open.url, ServerAddresses(f.app.config).SOCKET_BASE_URL()) << "the game server, whatever the mode";
    EXPECT_EQ(open.options.auth, c.signedIn ? R"({"token":"token-7"})" : "");
    EXPECT_TRUE(f.SideEmits().empty()) << "nothing before the server accepts the connection";
    f.SideConnects();
    EXPECT_EQ(f.SideEmits(), c.emitted);
    EXPECT_TRUE(f.app.socket.Calls().empty()) << "the game's own connection is not used";
  }
}

TEST(ResumeCheck, OnlyASuccessAnswerOffersTheTableAndAnyOtherEndsTheCheck) {
  struct Case {
    const char* name;
    std::string answer;
    bool offered;
  };
  const std::vector<Case> cases = {
      {"success", R"(["Reconnect Success"])", true},
      {"refused", R"(["Reconnect Failed"])", false},
      {"null", "[null]", false},
      {"no argument", "[]", false},
      {"not JSON", "Reconnect", false},
      {"an object", R"([{"message":"ok"}])", false},
      {"huge", "[\"" + std::string(1 << 20, 'x') + "\"]", false},
  };
  // Each answer gets a program of its own, because a refusal empties the table id in memory and
  // removes the checker.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuStartFixture f;
    f.SideConnects();
    // Drops the Open and the emits, so that a Close found at the end of the list can only be a
    // reaction to the answer.
    f.Side().ClearCalls();
    f.ServerAnswers(c.answer);
    EXPECT_EQ(f.MessageText(), c.offered ? OFFER : "");
    EXPECT_EQ(f.game->matchDetails.tableId, c.offered ? "5550001234" : "") << "emptied in memory on a refusal";
    // Reads through a new PlayerPrefsData to see what is stored, apart from the copy that the
    // running game holds.
    EXPECT_NE(PlayerPrefsData(f.app.store, f.app.credentials).GetMatchDetails().record.tableId, "")
        << "the store keeps it for the next start of the app";
    const bool closed = !f.Side().Calls().empty() && f.Side().Calls().back().kind == FakeSocketIoClient::Call::Kind::Close;
    EXPECT_EQ(closed, !c.offered);
    // ServerAnswers has already run 0.1 seconds, so this stops 0.1 seconds before the delay ends,
    // and the next 0.3 seconds pass its end by 0.2.
    f.app.RunFor(CheckPreviousGameStatus::END_DELAY_SECONDS - 0.2);
    EXPECT_NE(f.Checker(), nullptr) << "gone only a second after the check ended";
    f.app.RunFor(0.3);
    EXPECT_EQ(f.Checker() != nullptr, c.offered);
    // A late success must not bring the offer back once the checker is gone.
    f.ServerAnswers();
    if (!c.offered) {
      EXPECT_EQ(f.MessageText(), "") << "an ended check offers nothing";
    }
  }
}

TEST(ResumeCheck, WithoutAnAnswerNothingIsOfferedAndTheCheckWaitsWithTheMenu) {
  MenuStartFixture f;
  f.Side().MakeConnect("side-1");
  // Two minutes without an answer: the check has no time limit of its own while the menu is open.
  f.app.RunFor(120);
  EXPECT_EQ(f.MessageText(), "");
  EXPECT_NE(f.Checker(), nullptr);
  EXPECT_TRUE(f.Side().IsConnected());
  // Leaving the menu scene ends it and its connection.
  f.game->LoadScene(GameScenes::InGame);
  f.app.RunFor(1);
  EXPECT_FALSE(f.Side().IsConnected());
}

TEST(ResumeCheck, YesOpensTheTableAndTheGameSocketRejoinsItWithoutMatchmaking) {
  MenuStartFixture f;
  f.SideConnects();
  f.ServerAnswers();
  ASSERT_TRUE(f.TapMessage("Yes"));
  // The scene change takes several frames, so the test waits for the game scene's controller to
  // exist before looking at anything in that scene.
  ASSERT_TRUE(f.app.RunUntil([&] { return f.app.Service<SocketController>() != nullptr; }, 10));
  EXPECT_FALSE(f.Side().IsConnected()) << "the check's connection ends with the menu";
  const InGameShell* ui = f.app.Service<InGameShell>();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->IsScreenActive(InGameScreens::SearchingScreen));
  // The new controller must have opened its connection before the fake server can accept it.
  ASSERT_TRUE(f.app.RunUntil([&] { return !f.app.socket.Calls().empty(); }, 5));
  f.app.socket.MakeConnect("game-1");
  SocketController* socket = f.app.Service<SocketController>();
  // An empty queue together with userReconnect as the last call means that nothing, such as a
  // request for a new room, follows the question.
  ASSERT_TRUE(f.app.RunUntil([&] { return socket->OutboundCount() == 0 && !f.app.socket.Calls().empty() &&
                                          f.app.socket.Calls().back().eventName == "userReconnect"; }, 5));
  EXPECT_EQ(f.app.socket.Calls().back().argument, R"({"userId":"7","tableId":"5550001234","playerType":"Real"})");
  EXPECT_FALSE(f.game->isPreviousMatchTableFound) << "used once: a later match of this run joins a table of its own";
}

TEST(ResumeCheck, NoLeavesTheTableOnceAndEndsTheCheckASecondLater) {
  MenuStartFixture f;
  f.SideConnects();
  f.ServerAnswers();
  // Clears the emits of the connect phase, so the comparisons below see nothing but what No
  // causes.
  f.Side().ClearCalls();
  ASSERT_TRUE(f.TapMessage("No"));
  f.app.RunFor(0.5);
  EXPECT_EQ(f.SideEmits(), (Emits{{"leftFromTable", ""}}));
  EXPECT_EQ(f.game->matchDetails.tableId, "5550001234");
  // The table id goes in a second step, one second after the tap: it is still there at 0.5 seconds
  // and gone at 1.1. That leaves the leave message time to go out before the connection closes.
  f.app.RunFor(0.6);
  EXPECT_EQ(f.game->matchDetails.tableId, "");
  EXPECT_FALSE(f.game->isPreviousMatchTableFound);
  EXPECT_FALSE(f.Side().IsConnected());
  // Now 2.2 seconds after the tap. The checker stays for another delay after its connection has
  // closed, so it was not yet expected to be gone at 1.1.
  f.app.RunFor(1.1);
  EXPECT_EQ(f.Checker(), nullptr);
  EXPECT_EQ(f.SideEmits(), (Emits{{"leftFromTable", ""}})) << "left once";
  EXPECT_EQ(f.game->GetSceneName(), GameScenes::MainMenu);
}

TEST(ResumeCheck, TheOfferShowsTheBalanceWithoutTheStakeStillHeld) {
  struct Case {
    const char* name;
    std::string entryAmount;  // of the match record when the menu starts
    std::string coins;
  };
  // A restarted program has no stake in its record; a menu start of the same run has.
  const std::vector<Case> cases = {
      {"after a restart", "", "120.5"},
      {"in the same run", "10.00", "110.5"},
      {"a stake larger than the balance", "500", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuStartFixture f;
    if (!c.entryAmount.empty()) {
      // The stake has to be in the record before the scene loads, because the balance is worked
      // out for the menu that starts next: 120.50 less 10.00 gives 110.5, and less 500 stops at 0.
      f.game->matchDetails.entryAmount = c.entryAmount;
      f.game->LoadScene(GameScenes::MainMenu);
      f.app.RunFor(3);
      // Loading the scene built a new menu, so the pointer taken by the fixture no longer belongs
      // to the current one, and MessageText would read through it.
      f.menu = f.app.Service<MainMenuController>();
    }
    f.SideConnects();
    f.ServerAnswers();
    EXPECT_EQ(f.MessageText(), OFFER);
    EXPECT_EQ(f.game->playerPersonalDetails.coins, c.coins);
  }
}

TEST(ResumeCheck, OnlineCountsAreTakenOnlyWhenTheyAreCounts) {
  struct Case {
    const char* name;
    std::string args;
    int online;
    int atPrivate;
  };
  // Unlike the home screen's counters, each value stands alone: online 5 is taken although private
  // is missing. A value that is not a whole, non-negative number in range leaves the 1 that the
  // game starts with. Whole numbers sent as text are accepted.
  const std::vector<Case> cases = {
      {"both counts", R"([{"online":12,"private":3}])", 12, 3},
      {"counts as texts", R"([{"online":"12","private":"3"}])", 12, 3},
      {"one missing", R"([{"online":5}])", 5, 1},
      {"null and negative", R"([{"online":null,"private":-4}])", 1, 1},
      {"huge and fractional", R"([{"online":1e30,"private":2.5}])", 1, 1},
      {"wrong types", R"([{"online":[1],"private":{"n":1}}])", 1, 1},
      {"no object", R"(["12"])", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuStartFixture f("");
    f.SideConnects();
    f.Side().Deliver("onlinePlayerCount", c.args);
    f.app.RunFor(0.1);
    EXPECT_EQ(f.game->ONLINE_PLAYERS, c.online);
    EXPECT_EQ(f.game->PRIVATE_TABLE_ONLINE_PLAYERS, c.atPrivate);
  }
}

}  // namespace
}  // namespace ludo
