/*
 * Drives the socket controller through the fake client and checks both directions of the event
 * protocol: the exact text of outgoing messages, and what incoming events turn into. Outgoing
 * tests call a send method, flush the queue and compare the recorded emits, where an announcement
 * with the user and socket ids goes ahead of the message. Incoming tests deliver raw argument
 * text, run the app for a frame or longer, then look at the recording match, the recording room, a
 * text object or the controller's stored list. Malformed input is mixed in to show that it is
 * dropped or read with defaults and leaves earlier results alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contracts/PrivateRoomEvents.h"
#include "realtime/SocketController.h"
#include "realtime/SocketRecords.h"
#include "runtime/Text.h"
#include "SocketFixture.h"

namespace ludo {
namespace {

// The private-room flow as the controller sees it.
struct RecordingRoom : PrivateRoomEvents {
  void OnRoomDataFound(const std::string& data) override { roomData.push_back(data); }
  // One entry is kept per call, so the size of the list counts how often the handler ran, not how
  // many tables came.
  void OnPendingMatchesFound(const std::vector<pending_private_room_data>& tables) override { pending.push_back(tables); }
  void OnJoinRequestFound(const Join_request_msg_data& request) override { requests.push_back(request); }
  // Keeps just the table id, which is text here even when the server sent a number: 12 is recorded
  // as "12".
  void OnJoinRequestApproved(const onapporuve_success& approval) override { approvals.push_back(approval.tableId); }
  std::vector<std::string> roomData;
  std::vector<std::vector<pending_private_room_data>> pending;
  std::vector<Join_request_msg_data> requests;
  std::vector<std::string> approvals;
};

// A connected controller whose first messages have gone, with the table named by the server.
struct ConnectedFixture : SocketFixture {
  // The order matters: the room is provided before the connection opens, and the calls are cleared
  // last, so a test sees nothing but the emits it causes itself. The ids set here, "sid-1" and
  // "T-5", turn up again in the expected payloads.
  explicit ConnectedFixture(GameMode mode = GameMode::ONLINE) : SocketFixture(mode) {
    App().world.Services().Provide<PrivateRoomEvents>(room);
    ServerConnects("sid-1");
    Flush();
    controller->SetTableId("T-5");
    Socket().ClearCalls();
  }
  // The room is a member of this derived type, so it is destroyed before the app in the base.
  // Withdrawing it first keeps the app from holding a dead handler while it is torn down.
  ~ConnectedFixture() { App().world.Services().Withdraw<PrivateRoomEvents>(); }
  RecordingRoom room;
};

// Payloads are compared as whole strings, so a reordered field or a number turned into text fails
// the test.
TEST(SocketProtocolTest, PayloadsAreWrittenInFieldOrderBehindTheAnnouncement) {
  struct Case {
    const char* event;
    std::function<void(SocketController&)> send;
    const char* payload;
  };
  // Most values come from the fixture's match: quick mode gives "Quick", GREEN gives "Green" and
  // round 2 gives "2". The dice argument counts from zero, so 5 leaves as diceNumber 6, while
  // token index 3 leaves unchanged. Joining a private room sends the id passed in, "T-8", and not
  // the current table "T-5". In the chat text, quotes are escaped and the Hindi letters stay as
  // plain UTF-8.
  const std::vector<Case> cases = {
      {"joinRoom", [](SocketController& c) { c.SendJoiningRequest(); },
       R"({"userId":"42","roomId":"4p-10","players":"4","color":"Green","type":"Real","gameMode":"Quick","value":"10.00",)"
       R"("isFree":"No","playerType":"Real","tournamentId":"4p-10","currentRound":"2","remainingTable":"","RoomType":"",)"
       R"("RoomTime":"300"})"},
      {"userReconnect", [](SocketController& c) { c.RequestForMatchStatus(); },
       R"({"userId":"42","tableId":"T-5","playerType":"Real"})"},
      {"diceRoll", [](SocketController& c) { c.SendDiceRequest(5); },
       R"({"isTest":"Yes","diceNumber":6,"tableId":"T-5","userId":"42","playerType":"Real"})"},
      {"moveToken", [](SocketController& c) { c.SendTokenMoveEvent("active", 3); },
       R"({"status":"active","tokenIndex":3,"tableId":"T-5","userId":"42","playerType":"Real"})"},
      {"sendMessage", [](SocketController& c) { c.SendMessage("7", "m", "नमस्ते \"all\""); },
       R"({"from":"42","to":"7","title":"m","desc":"नमस्ते \"all\"","tableId":"T-5","userId":"42","playerType":"Real"})"},
      {"createPrivateRoom", [](SocketController& c) { c.SendCreateRoomRequest(); },
       R"({"players":"4","gameMode":"Quick","betValue":"10.00","roomId":"4p-10","isFree":"No","playerType":"Real"})"},
      {"joinPrivateRoom", [](SocketController& c) { c.SendPrivateRoomJoiningRequst("T-8"); },
       R"({"userId":"42","roomId":"4p-10","players":"4","color":"Green","type":"Real","gameMode":"Quick",)"
       R"("value":"10.00","tableId":"T-8","isFree":"No","playerType":"Real"})"},
      {"getPrivateRoomDetails", [](SocketController& c) { c.GetRoomDetails("R-1"); }, R"({"tableId":"R-1"})"},
      {"getPendingMatches", [](SocketController& c) { c.getPendingMatches_send_emit(); }, R"({"userId":"42"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // A new fixture for each case keeps the queue and the recorded calls of one message out of the
    // next.
    ConnectedFixture f;
    c.send(*f.controller);
    f.Flush();
    const auto& calls = f.Socket().Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].eventName, "connnectsenduserid");
    EXPECT_EQ(calls[0].argument, R"({"userId":"42","socketId":"sid-1"})");
    EXPECT_EQ(calls[1].eventName, c.event);
    EXPECT_TRUE(calls[1].json);
    EXPECT_EQ(calls[1].argument, c.payload);
  }
}

TEST(SocketProtocolTest, ColourNamesFallBackToRed) {
  // Value 3 is Red in its own right; 7 and -1 name no colour and show the fallback.
  const std::vector<std::pair<int, const char*>> cases = {{0, "Blue"}, {1, "Yellow"}, {2, "Green"}, {3, "Red"}, {7, "Red"}, {-1, "Red"}};
  for (const auto& [value, name] : cases) EXPECT_EQ(ColorName(static_cast<BoardColors>(value)), name) << value;
}

TEST(SocketProtocolTest, ChatTextThatIsNotUtf8StillLeaves) {
  ConnectedFixture f;
  f.controller->SendMessage("7", "m", std::string("bad \xff byte"));
  f.controller->SendDiceRequest(0);
  f.Flush();
  const std::vector<std::string> emitted = f.Emitted();
  // Each message has its own announcement, hence four emits for two sends. The dice roll at the
  // end shows that the bad text does not block the queue behind it.
  EXPECT_EQ(emitted, (std::vector<std::string>{"connnectsenduserid", "sendMessage", "connnectsenduserid", "diceRoll"}));
  // The invalid byte is replaced by U+FFFD, whose UTF-8 form is EF BF BD, and the text around it
  // survives.
  EXPECT_NE(f.Socket().Calls()[1].argument.find("bad \xEF\xBF\xBD byte"), std::string::npos);
}

TEST(SocketProtocolTest, RoomTimerShowsMinutesAndSecondsAndIgnoresWhatIsNoNumber) {
  struct Case {
    const char* args;
    const char* shown;
  };
  // 125 seconds is 2 minutes and 5 seconds, shown without zero padding, and 59.9 is cut to 59
  // rather than rounded. 1e300 is a valid number but is ignored all the same.
  const std::vector<Case> cases = {
      {"[125]", "2 : 5"},   {"[\"125\"]", "2 : 5"}, {"[59.9]", "0 : 59"}, {"[0]", "0 : 0"},
      {"[]", "-"},          {"[null]", "-"},        {"[{\"a\":1}]", "-"}, {"not json", "-"},
      {"[\"12abc\"]", "-"}, {"[1e300]", "-"},       {"[[125]]", "-"},
      // Texts a JSON writer never makes are no numbers, as for every other event.
      {"[\" 5\"]", "-"},     {"[\"+5\"]", "-"},      {"[\"0x10\"]", "-"},
  };
  ConnectedFixture f;
  Text& timer = f.App().world.SceneRoot().AddChild("RoomTimer").AddChild("Text").Add<Text>();
  for (const Case& c : cases) {
    // The dash is put back before each case, so an ignored event leaves it there instead of the
    // previous case's time.
    timer.text = "-";
    f.Socket().Deliver("roomRoundWaiting", c.args);
    f.App().RunFrame();
    EXPECT_EQ(timer.text, c.shown) << c.args;
  }
}

TEST(SocketProtocolTest, PendingJoinRequestsAreReadToleratingBadMembers) {
  ConnectedFixture f;
  // Numbers may come as text, such as "3" for the room id. List entries that are not objects
  // ("junk", 5, null) are skipped, whereas an object with unusable members is kept with zero or
  // empty values. That leaves two tables, and two of the four entries in players1.
  f.Socket().Deliver("getPendingMatches", R"([[
      {"tableId": 12, "roomId": "3", "matchPlayers": 4, "adminCommision": 10, "matchValue": "25.5",
       "players": [{"userName": "Asha", "image": "a.png", "userId": 7, "socketId": "s7"}],
       "players1": [{"userName": "Ravi", "userId": "8", "socketId": "s8"}, 5, null, {"userName": ["x"], "userId": {}}]},
      "junk",
      {"tableId": null, "players1": "none"}]])");
  f.App().RunFrame();
  const std::vector<pending_private_room_data>& tables = f.controller->PendingPrivateMatchPlayers();
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].tableId, 12);
  EXPECT_EQ(tables[0].roomId, 3);
  EXPECT_EQ(tables[0].matchValue, 25.5);
  ASSERT_EQ(tables[0].players.size(), 1u);
  EXPECT_EQ(tables[0].players[0].userName, "Asha");
  ASSERT_EQ(tables[0].players1.size(), 2u);
  EXPECT_EQ(tables[0].players1[0].userId, 8);
  EXPECT_EQ(tables[0].players1[1].userName, "");
  EXPECT_EQ(tables[0].players1[1].userId, 0);
  EXPECT_EQ(tables[1].tableId, 0);
  EXPECT_TRUE(tables[1].players1.empty());
  ASSERT_EQ(f.room.pending.size(), 1u);

  // An answer that is no list keeps the last one.
  for (const char* bad : {R"([{"tableId":1}])", "[]", "{", R"(["x"])"}) f.Socket().Deliver("getPendingMatches", bad);
  // None of the four bad answers replaces the stored tables or calls the room again.
  f.App().RunFrame();
  EXPECT_EQ(f.controller->PendingPrivateMatchPlayers().size(), 2u);
  EXPECT_EQ(f.room.pending.size(), 1u);
}

TEST(SocketProtocolTest, JoinRequestsThatArriveEndTheWaitForThem) {
  RecordingRoom room;
  SocketFixture f(GameMode::PlAY_WITH_FRIENDS, false, true);
  f.App().world.Services().Provide<PrivateRoomEvents>(room);
  f.ServerConnects();
  f.Flush();
  f.Socket().Deliver("getPendingMatches", R"([[{"tableId": 12, "players1": []}]])");
  // Runs past the time allowed for an answer, so a wait still open would have put up the message
  // screen by now. The empty players1 list counts as an answer too.
  f.App().RunFor(SocketController::PENDING_ANSWER_SECONDS + 1);
  EXPECT_EQ(room.pending.size(), 1u);
  EXPECT_FALSE(f.ui.ui->IsScreenActive(InGameScreens::Message)) << "no complaint about an answer that came";
  f.App().world.Services().Withdraw<PrivateRoomEvents>();
}

TEST(SocketProtocolTest, JoinRequestsAndApprovalsReachTheRoomOnlyWhenReadable) {
  ConnectedFixture f;
  f.Socket().Deliver("receiveJoinRequest", R"([{"tableIdTOJoin": 12, "senderUserName": "Ravi", "senderSocketId": "s8"}])");
  f.Socket().Deliver("receiveJoinRequest", R"([["not an object"]])");
  f.Socket().Deliver("approveJoinRequest", R"([{"tableId": 12}])");
  f.Socket().Deliver("approveJoinRequest", "[null]");
  f.Socket().Deliver("getPrivateRoomDetails", R"([{"success":"1","tableId":"12"}])");
  f.App().RunFor(0.5);
  ASSERT_EQ(f.room.requests.size(), 1u);
  EXPECT_EQ(f.room.requests[0].tableIdTOJoin, 12);
  EXPECT_EQ(f.room.requests[0].senderUserName, "Ravi");
  // The null approval is dropped, leaving one entry.
  EXPECT_EQ(f.room.approvals, std::vector<std::string>{"12"});
  // Room details are handed on as the raw argument text, unlike the join request, which arrives as
  // a filled record.
  EXPECT_EQ(f.room.roomData, std::vector<std::string>{R"([{"success":"1","tableId":"12"}])"});
}

TEST(SocketProtocolTest, EveryQueuedEventReachesItsHandlerAndOthersAreDropped) {
  // A null handler marks an event that must cause no call on the match.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"playerObject", "OnPlayerDataFound"},          {"startRoundWaiting", "OnMatchStartCountDownFound"},
      {"rollDiceTimer", "OnPlayerTurnCountDownFound"}, {"diceResult", "OnDiceResultFound"},
      {"moveTokenResult", "OnTokenMoveEventFound"},    {"isBotWinner", "OnBotFound"},
      {"sendMessage", "OnMessageFound"},               {"singlePlayerObj", nullptr},
      {"onlinePlayerCount", nullptr},                  {"reconnect_attempt", nullptr},
      {"someFutureEvent", nullptr},
  };
  ConnectedFixture f;
  for (const auto& [event, handler] : cases) {
    f.match.calls.clear();
    f.Socket().Deliver(event, R"(["x"])");
    // Gives a queued event time to be handed over before the calls are counted.
    f.App().RunFor(0.3);
    ASSERT_EQ(f.match.calls.size(), handler ? 1u : 0u) << event;
    if (handler) {
      EXPECT_EQ(f.match.calls[0].handler, handler) << event;
      EXPECT_EQ(f.match.calls[0].data, R"(["x"])") << event;
    }
  }
}

}  // namespace
}  // namespace ludo
