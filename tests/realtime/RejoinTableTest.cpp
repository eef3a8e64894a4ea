/*
 * Checks how a restarted client gets back into the match it left: it asks about table "77" and
 * rebuilds its record and board from what the server sends. The usual order is the answer
 * userReconnectMsg, then tableState with the stake, the prize and the turn, then playerObject with
 * the players. The tests deliver these by hand on a fake socket and read the match record, the
 * calls that reach the recording match, or the message screen. The last test covers the flag that
 * requests the rejoin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "realtime/SocketFixture.h"

namespace ludo {
namespace {

// A restarted program rejoining its table ("77"): connected, and the question about the table sent.
struct RejoiningTable : SocketFixture {
  RejoiningTable() : SocketFixture(GameMode::ONLINE, true) {
    // A restarted program's record knows neither the stake nor the prize.
    ui.game->matchDetails.entryAmount = "0";
    // With "0" in both amounts, a case that expects "0" proves that the table's state was ignored,
    // and any other value must have come from it.
    ui.game->matchDetails.winnigAmount = "0";
    ServerConnects();
    // Emptying the outbound queue here puts the question about the table on the wire, so each test
    // can begin with the server's answer.
    Flush();
  }
  [[nodiscard]] const MatchDetails& Match() const { return ui.game->matchDetails; }
};

TEST(RejoinTable, TheTablesStateGivesTheStakeAndPrizeOfTheTableAskedAbout) {
  struct Case {
    const char* name;
    std::string state;
    const char* entry;
    const char* prize;
  };
  // The state is used only when its tableId is the one asked about; a different or absent id
  // changes nothing. Accepted amounts are rewritten without trailing zeros, so "5.00" becomes "5"
  // while 19.5 stays "19.5". A negative, enormous or wrongly typed amount leaves the old value.
  const std::vector<Case> cases = {
      {"the table asked about", R"([{"tableId":"77","entryAmount":"5.00","winAmount":"9.00"}])", "5", "9"},
      {"amounts as numbers", R"([{"tableId":"77","entryAmount":10,"winAmount":19.5}])", "10", "19.5"},
      {"another table", R"([{"tableId":"78","entryAmount":"5.00","winAmount":"9.00"}])", "0", "0"},
      {"no table named", R"([{"entryAmount":"5.00","winAmount":"9.00"}])", "0", "0"},
      {"bad amounts", R"([{"tableId":"77","entryAmount":"-5","winAmount":1e300}])", "0", "0"},
      {"wrong types", R"([{"tableId":"77","entryAmount":[5],"winAmount":{"v":9}}])", "0", "0"},
      {"not an object", R"(["77"])", "0", "0"},
      {"not JSON", "{", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RejoiningTable f;
    ASSERT_EQ(f.Emitted().back(), "userReconnect");
    f.Socket().Deliver("userReconnectMsg", R"(["Reconnect Success"])");
    f.Socket().Deliver("tableState", c.state);
    f.App().RunFor(0.1);
    EXPECT_EQ(f.Match().entryAmount, c.entry);
    EXPECT_EQ(f.Match().winnigAmount, c.prize);
  }
}

TEST(RejoinTable, TheRollThatWaitsToBeMovedIsShownOnceTheBoardIsRebuilt) {
  struct Case {
    const char* name;
    std::string state;
    bool replayed;
  };
  // The fragment stops after the turnUserId key, so each case appends just the id and the closing
  // brackets. The user is "42".
  const std::string table = R"("tableId":"77","turnPhase":"move","diceNumber":6,"rollIndex":5,"turnUserId":)";
  const std::vector<Case> cases = {
      {"the user's roll", "[{" + table + R"("42"}])", true},
      {"another player's roll", "[{" + table + R"("43"}])", false},
      {"a roll still to be made", R"([{"tableId":"77","turnPhase":"roll","diceNumber":0,"turnUserId":"42"}])", false},
      {"no roll index", R"([{"tableId":"77","turnPhase":"move","diceNumber":6,"turnUserId":"42"}])", false},
      {"no face", R"([{"tableId":"77","turnPhase":"move","diceNumber":9,"rollIndex":5,"turnUserId":"42"}])", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RejoiningTable f;
    f.Socket().Deliver("userReconnectMsg", R"(["Reconnect Success"])");
    f.Socket().Deliver("tableState", c.state);
    // The waiting roll arrives in tableState but is expected after OnPlayerDataFound, since the
    // board has to stand before a roll can be shown on it.
    f.Socket().Deliver("playerObject", R"([[{"userId":"42","tableId":"77","isStart":true,"isturn":true}]])");
    f.App().RunFor(1);
    std::vector<std::string> handled;
    for (const RecordingMatch::Call& call : f.match.calls) handled.push_back(call.handler + " " + call.data);
    std::vector<std::string> expected = {R"(OnPlayerDataFound [[{"userId":"42","tableId":"77","isStart":true,"isturn":true}]])"};
    // The replayed event is built from the state: diceNumber 6 and rollIndex 5 are kept,
    // turnUserId becomes userId, and the table id and phase are left out. Comparing the whole list
    // also catches a second replay or a wrong order.
    if (c.replayed) expected.push_back(R"(OnDiceResultFound [{"userId":"42","diceNumber":6,"rollIndex":5}])");
    EXPECT_EQ(handled, expected);
  }
}

TEST(RejoinTable, ARejoinWhoseReportNeverComesEndsWithAWayBack) {
  struct Case {
    const char* name;
    bool reportComes;
  };
  for (const Case& c : {Case{"the report comes", true}, Case{"no report", false}}) {
    SCOPED_TRACE(c.name);
    RejoiningTable f;
    f.Socket().Deliver("userReconnectMsg", R"(["Reconnect Success"])");
    if (c.reportComes) f.Socket().Deliver("playerObject", R"([[{"userId":"42","tableId":"77","isStart":true}]])");
    // One silent period is enough here because the question went out while rejoining. A match that
    // was already running gets a question first and a second period after it.
    f.App().RunFor(SocketController::TABLE_SILENCE_SECONDS + 1);
    EXPECT_EQ(f.ui.ui->IsScreenActive(InGameScreens::Message), !c.reportComes);
    if (!c.reportComes) {
      EXPECT_EQ(f.ui.TextOf(f.ui.Path(InGameScreens::Message, "Desc")), "Server not reachable");
    }
  }
}

TEST(RejoinTable, ARejoinIsAskedForByOneTableSceneOnly) {
  struct Case {
    const char* name;
    bool connects;
  };
  for (const Case& c : {Case{"connected", true}, Case{"never connected", false}}) {
    SCOPED_TRACE(c.name);
    // RejoiningTable connects in its constructor, so the case that never connects needs the plain
    // fixture with the same resuming flag.
    SocketFixture f(GameMode::ONLINE, true);
    if (c.connects) f.ServerConnects();
    f.ui.game->LoadScene(GameScenes::MainMenu);
    f.App().RunFor(1);
    EXPECT_FALSE(f.ui.game->isPreviousMatchTableFound) << "the next match joins a table of its own";
  }
}

}  // namespace
}  // namespace ludo
