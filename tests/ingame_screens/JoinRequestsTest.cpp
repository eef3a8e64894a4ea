/*
 * Checks joining a friends' table by request, from the side of the creator who is asked and of the
 * player who asks. Server messages are fed in with Deliver, and what the client sends is read back
 * with Sent and SentJson, so the whole exchange runs without a server. FriendsTable gets true in
 * the tests where requests arrive and false in those where approvals arrive. LookingForTables
 * builds on it for a player who opens the list of pending tables.
 */
#include <gtest/gtest.h>

#include "FriendsTableFixture.h"
#include "engine/InGameManager.h"
#include "ingame_screens/PrivateRoomFlow.h"

namespace ludo {
namespace {

using json = nlohmann::json;
constexpr InGameScreens PROMPT = InGameScreens::JoinRequest_msg;
constexpr InGameScreens PENDING = InGameScreens::pending;

// Two open tables: a two-seat one with one player and a four-seat one with two.
constexpr const char* TWO_TABLES = R"([
  {"tableId":31,"roomId":"friends","matchPlayers":4,"adminCommision":5,"matchValue":50,
   "players1":[{"userName":"Ravi","image":"","userId":7,"socketId":"sid-R"},
               {"userName":"Mira","image":"","userId":8,"socketId":"sid-M"}]},
  {"tableId":30,"roomId":"friends","matchPlayers":2,"adminCommision":5,"matchValue":10,
   "players1":[{"userName":"Dev","image":"","userId":9,"socketId":"sid-D"}]}])";

// Walks the creator from the room code to the matchmaking screen, delivers a request there and
// presses one of the two answers. Each answer must close the prompt and send its own event exactly
// once.
TEST(JoinRequests, APlayerAskingToJoinIsAcceptedOrRejectedAndToldEitherWay) {
  struct Case {
    const char* button;
    const char* event;
  };
  for (const Case& c : {Case{"Dual/Yes", "acceptJoinRequest"}, Case{"Dual/No", "rejectJoinRequest"}}) {
    SCOPED_TRACE(c.event);
    FriendsTable f(true);
    f.Connect();
    f.app.RunFor(1.5);
    f.Deliver("getPrivateRoomDetails", FriendsTable::Details("4820193756"));
    ASSERT_TRUE(f.Tap(InGameScreens::PlayWithFriends, "RoomCode/Buttons/play_room_code"));
    // The creator waits at the matchmaking screen when a request comes.
    ASSERT_TRUE(f.Open(InGameScreens::SearchingScreen));
    f.Deliver("receiveJoinRequest", R"({"tableIdTOJoin":31,"senderUserName":"Ravi","senderSocketId":"sid-R"})");
    ASSERT_TRUE(f.Open(PROMPT));
    EXPECT_EQ(f.TextOf(PROMPT, "Desc"), "Ravi want to join your table");
    EXPECT_EQ(f.TextOf(PROMPT, "Dual/Yes/Text"), "Accept");
    EXPECT_EQ(f.TextOf(PROMPT, "Dual/No/Text"), "Reject");
    ASSERT_TRUE(f.Tap(PROMPT, c.button));
    f.app.RunFor(0.5);
    EXPECT_FALSE(f.Open(PROMPT));
    ASSERT_EQ(f.Sent(c.event).size(), 1u);
    // The table id arrives as the number 31 and goes back as the text "31", while the sender's
    // socket id is returned unchanged, so the answer can be matched to the player who asked.
    EXPECT_EQ(f.SentJson(c.event), json({{"tableIdTOJoin", "31"}, {"senderSocketId", "sid-R"}}));
  }
}

TEST(JoinRequests, ARequestWithoutATableOrASenderIsNotPrompted) {
  // The ids fail for different reasons: below zero, a fraction, and a number far too large for an
  // integer. Then come a request without a sender socket, one without a table, and JSON that is a
  // string or null instead of an object, which must not be read as if it had fields.
  for (const char* request : {R"({"tableIdTOJoin":-3,"senderUserName":"Ravi","senderSocketId":"sid-R"})",
                              R"({"tableIdTOJoin":1.5,"senderUserName":"Ravi","senderSocketId":"sid-R"})",
                              R"({"tableIdTOJoin":1e300,"senderUserName":"Ravi","senderSocketId":"sid-R"})",
                              R"({"tableIdTOJoin":"31","senderUserName":"Ravi"})", R"({"senderSocketId":"sid-R"})",
                              R"("Ravi")", "null"}) {
    FriendsTable f(true);
    f.Connect();
    f.Deliver("receiveJoinRequest", request);
    EXPECT_FALSE(f.Open(PROMPT)) << request;
  }
  FriendsTable f(true);
  f.Connect();
  // An overlong name does not make the request invalid. The 3000 letters are cut to
  // SENDER_NAME_MAX before the fixed text is added, so the prompt stays readable and the request
  // can still be answered.
  f.Deliver("receiveJoinRequest", json({{"tableIdTOJoin", 31}, {"senderUserName", std::string(3000, 'R')},
                                        {"senderSocketId", "sid-R"}}).dump());
  EXPECT_EQ(f.TextOf(PROMPT, "Desc"), std::string(PrivateRoomFlow::SENDER_NAME_MAX, 'R') + PrivateRoomFlow::JOIN_REQUEST_TEXT);
}

// A friends' game opened to look at the open tables, as the menu opens it.
struct LookingForTables : FriendsTable {
  // The flag is set on the game state through the constructor's callback, and connecting then
  // makes the client ask for the pending matches. The id "sid-B" comes back later as the
  // senderSocketId of the request.
  LookingForTables() : FriendsTable(false, [](GlobalGameManager& state) { state.Request_show_window = true; }) {
    Connect("sid-B");
  }
  // Returns the player names in the order of the rows, read from each row's "no" child. An empty
  // result means either that the screen is not there or that the list has no rows.
  [[nodiscard]] std::vector<std::string> Names() const {
    std::vector<std::string> names;
    Node* content = app.Find(Path(PENDING, "List/Content"));
    if (!content) return names;
    // Rows already marked as destroyed are skipped, because rows of a former filter can still hang
    // under the content after the list is rebuilt.
    for (const auto& row : content->Children())
      if (!row->IsDestroyed())
        if (Node* name = row->Find("no"); name && name->Get<Text>()) names.push_back(name->Get<Text>()->text);
    return names;
  }
  [[nodiscard]] std::string Row(int index) const { return "List/Content/Row" + std::to_string(index); }
};

// Follows the list from the first request to the server, through showing, sorting and filtering,
// to a request sent from one row.
TEST(JoinRequests, TheOpenTablesAreListedFilteredAndAskedOnce) {
  LookingForTables f;
  ASSERT_EQ(f.Sent("getPendingMatches").size(), 1u);
  EXPECT_TRUE(f.Open(InGameScreens::LoadingScreen));
  f.Deliver("getPendingMatches", TWO_TABLES);
  ASSERT_TRUE(f.Open(PENDING));
  EXPECT_TRUE(f.Open(InGameScreens::PlayWithFriends)) << "the friends' screen waits underneath";
  EXPECT_FALSE(f.Open(InGameScreens::LoadingScreen));
  // The wish to see the list is used up once the list has opened.
  EXPECT_FALSE(f.game->Request_show_window);
  // There is one row for each seated player and not for each table, so two tables give three rows.
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Ravi", "Mira", "Dev"}));
  const auto text = [&](int row, const char* child) {
    Node* node = f.app.Find(f.Path(PENDING, f.Row(row) + "/" + child));
    return node && node->Get<Text>() ? node->Get<Text>()->text : std::string("<none>");
  };
  EXPECT_EQ(text(0, "bootamt"), "50");
  // The prize is the stake times the seats, less the commission in percent: 50 x 4 = 200 less 5%
  // is 190. For the two-seat table, 10 x 2 = 20 less 5% is 19. The seats count, not the players
  // who are already there.
  EXPECT_EQ(text(0, "winamt"), "190");
  EXPECT_EQ(text(0, "players"), "4");
  EXPECT_EQ(text(2, "winamt"), "19");

  struct Filter {
    const char* button;
    std::vector<std::string> names;
  };
  // The seat filters go by the size of the table: Ravi's table has two players but four seats, so
  // it is listed under 4p. "lth" puts the table with stake 10 first and "htl" the one with 50, and
  // both bring back the rows a seat filter had hidden. Ravi stays before Mira in either order, as
  // they share a table.
  for (const Filter& c : {Filter{"2p", {"Dev"}}, Filter{"4p", {"Ravi", "Mira"}}, Filter{"lth", {"Dev", "Ravi", "Mira"}},
                          Filter{"htl", {"Ravi", "Mira", "Dev"}}}) {
    ASSERT_TRUE(f.Tap(PENDING, std::string("Filters/") + c.button));
    EXPECT_EQ(f.Names(), c.names) << c.button;
  }

  // The last filter was "htl", so row 2 is Dev's, and the request must go to table 30 and to Dev's
  // socket.
  ASSERT_TRUE(f.Tap(PENDING, f.Row(2) + "/Button"));
  ASSERT_EQ(f.Sent("sendJoinRequest").size(), 1u);
  EXPECT_EQ(f.SentJson("sendJoinRequest"), json({{"tableIdTOJoin", 30}, {"senderUserId", 42}, {"senderUserName", "Asha"},
                                                 {"senderSocketId", "sid-B"}, {"receiverSocketId", "sid-D"}}));
  EXPECT_EQ(f.TextOf(PENDING, f.Row(2) + "/Button/Text"), "Connecting");
  EXPECT_FALSE(f.Shown(PENDING, "Notice"));
  // The second tap on the same row only brings up the notice; the count of sent requests stays at
  // 1.
  ASSERT_TRUE(f.Tap(PENDING, f.Row(2) + "/Button"));
  EXPECT_EQ(f.Sent("sendJoinRequest").size(), 1u) << "a request is sent once";
  EXPECT_TRUE(f.Shown(PENDING, "Notice"));
}

TEST(JoinRequests, AnApprovalLeadsToTheApprovedTablesDetails) {
  LookingForTables f;
  f.Deliver("getPendingMatches", TWO_TABLES);
  // The id must be a text of digits inside an object. Letters, an empty text, a nested object and
  // a bare string of digits are each passed over: the list stays open and no details are asked
  // for.
  for (const char* bad : {R"({"tableId":"abc"})", R"({"tableId":""})", R"({"tableId":{"x":1}})", R"("1234567890")"}) {
    f.Deliver("approveJoinRequest", bad);
    EXPECT_TRUE(f.Open(PENDING)) << bad;
  }
  EXPECT_TRUE(f.Sent("getPrivateRoomDetails").empty());
  f.Deliver("approveJoinRequest", R"({"tableId":"4820193756"})");
  // A good approval closes the list at once and asks for the table's details; the details screen
  // opens only when the server's answer arrives.
  EXPECT_FALSE(f.Open(PENDING));
  EXPECT_EQ(f.SentJson("getPrivateRoomDetails"), json({{"tableId", "4820193756"}}));
  f.Deliver("getPrivateRoomDetails", FriendsTable::Details("4820193756"));
  EXPECT_EQ(f.Friends()->GetActiveScreen(), PlayWithFriendsScreens::RoomDetails);
  EXPECT_FALSE(f.Open(InGameScreens::LoadingScreen));
  ASSERT_TRUE(f.Tap(InGameScreens::PlayWithFriends, "RoomDetails/Buttons/play_details"));
  // The join carries the id of the approved table, taken over from the details.
  EXPECT_EQ(f.SentJson("joinPrivateRoom")["tableId"], "4820193756");
}

// With joinrequiestfromsearch set, the approval is not followed up on the spot. The table id and a
// pending flag are stored in the game state, and the scene changes to the menu.
TEST(JoinRequests, AnApprovalForAPlayerWhoLeftTheMatchmakingScreenGoesBackToTheMenuWithTheTable) {
  FriendsTable f(false, [](GlobalGameManager& state) { state.joinrequiestfromsearch = true; });
  f.Connect();
  f.Deliver("approveJoinRequest", R"({"tableId":"4820193756"})");
  EXPECT_TRUE(f.game->rejoinroompending);
  EXPECT_EQ(f.game->rejoinroomtable_id, "4820193756");
  EXPECT_TRUE(f.app.RunUntil([&] { return f.game->GetSceneName() == GameScenes::MainMenu; }, 5));
}

TEST(JoinRequests, LeavingForAnApprovedTableConnectsAgainAndShowsItsDetails) {
  FriendsTable f(false);
  f.Connect();
  f.Deliver("getPrivateRoomDetails", FriendsTable::Details("1111100000"));
  ASSERT_TRUE(f.Tap(InGameScreens::PlayWithFriends, "RoomDetails/Buttons/play_details"));
  ASSERT_TRUE(f.Open(InGameScreens::SearchingScreen));
  // The player is at the matchmaking screen for table 1111100000 while the approved table is
  // another one, so its id is stored by hand as the approval would have left it.
  f.game->rejoinroomtable_id = "4820193756";
  // Earlier traffic is forgotten, so that the counts below cover only what leaving and rejoining
  // send.
  f.app.socket.ClearCalls();
  f.app.Service<InGameManager>()->LoadMainMenu_pending();
  f.app.RunFor(1.5);
  EXPECT_EQ(f.Sent("leftFromTable").size(), 1u);
  // The order matters: first the old table is left, then the matchmaking screen gives way to the
  // friends' screen, and the details are asked for only once a connection is there again.
  f.app.RunFor(1.0);
  EXPECT_FALSE(f.Open(InGameScreens::SearchingScreen));
  EXPECT_TRUE(f.Open(InGameScreens::PlayWithFriends));
  EXPECT_TRUE(f.Sent("getPrivateRoomDetails").empty()) << "nothing is asked on a closed connection";
  // The new connection has a new socket id. Only from here on may the stored table id be sent.
  f.app.socket.MakeConnect("sid-A2");
  f.app.RunFor(1.0);
  EXPECT_EQ(f.SentJson("getPrivateRoomDetails"), json({{"tableId", "4820193756"}}));
  f.Deliver("getPrivateRoomDetails", FriendsTable::Details("4820193756"));
  f.app.RunFor(0.5);
  EXPECT_EQ(f.Friends()->GetActiveScreen(), PlayWithFriendsScreens::RoomDetails);
  EXPECT_FALSE(f.Open(InGameScreens::LoadingScreen));
  EXPECT_EQ(f.game->roomCode, "4820193756");
  // The player has gone from one table to the other without ending up in the menu scene.
  EXPECT_EQ(f.game->GetSceneName(), GameScenes::InGame);
}

}  // namespace
}  // namespace ludo
