/*
 * Drives the matchmaking screen the way a user and a server would: JSON events are delivered,
 * buttons tapped and time run, then the screen's texts, the sent events and the game state are
 * read back. SeatedAtFriendsTable goes through the join steps in its constructor, so a test built
 * on it starts on the waiting screen with an empty recorder; the public table is set up from
 * FriendsTable directly. Within a test the order of deliveries matters, because later ones are
 * judged against the seats or counts that earlier ones left behind.
 */
#include <gtest/gtest.h>

#include "FriendsTableFixture.h"
#include "ingame_screens/SearchingScreenManager.h"

namespace ludo {
namespace {

using json = nlohmann::json;
constexpr InGameScreens SEARCHING = InGameScreens::SearchingScreen;

// Builds one entry of a "playerObject" list. Fields that concern the whole table, such as isStart
// and tableId, are not included; the match-start test adds them to the first entry itself.
json Seat(const std::string& userId, const std::string& name, const std::string& image = "") {
  return {{"userId", userId}, {"userName", name}, {"image", image}, {"totalLifes", 3}, {"status", "Active"},
          {"isturn", false},  {"isWin", false},  {"Score", "0"}};
}

// A friends' table of `players` seats whose matchmaking screen is open, the user seated by code.
struct SeatedAtFriendsTable : FriendsTable {
  // The same player count goes into the match details and into the delivered room details, so the
  // two agree. The creator enters through the room code's play button and a joiner through the
  // room details' one. Clearing the recorder comes last, so toasts and clipboard entries checked
  // later stem from the test's own taps.
  explicit SeatedAtFriendsTable(int players, bool creator = false)
      : FriendsTable(creator, [players](GlobalGameManager& state) { state.matchDetails.numberOfPlayers = players; }) {
    Connect();
    app.RunFor(1.5);
    Deliver("getPrivateRoomDetails", Details("4820193756", "10.00", players));
    Tap(InGameScreens::PlayWithFriends, creator ? "RoomCode/Buttons/play_room_code" : "RoomDetails/Buttons/play_details");
    app.recorder.Clear();
  }
  // The table size is part of the path, as there is a separate seat group per size: Slot(4, 1)
  // reads "Seats4/1/Name". Slots count from 0, which is the user's own.
  [[nodiscard]] std::string Slot(int players, int slot, const char* child = "Name") const {
    return TextOf(SEARCHING, "Seats" + std::to_string(players) + "/" + std::to_string(slot) + "/" + child);
  }
  [[nodiscard]] bool Spinning(int players, int slot) const {
    return Shown(SEARCHING, "Seats" + std::to_string(players) + "/" + std::to_string(slot) + "/Loading");
  }
};

TEST(SearchingScreen, EveryMissingOpponentHasASearchingSeatUntilTheServerNamesThem) {
  SeatedAtFriendsTable f(4);
  ASSERT_TRUE(f.Open(SEARCHING));
  EXPECT_TRUE(f.Shown(SEARCHING, "Seats4"));
  EXPECT_FALSE(f.Shown(SEARCHING, "Seats2"));
  EXPECT_EQ(f.Slot(4, 0), "Asha");
  EXPECT_FALSE(f.Spinning(4, 0));
  for (int slot = 1; slot < 4; ++slot) {
    EXPECT_EQ(f.Slot(4, slot), SearchingScreenManager::SEARCHING_TEXT) << slot;
    EXPECT_TRUE(f.Spinning(4, slot)) << slot;
  }
  EXPECT_EQ(f.TextOf(SEARCHING, "Seats4/header/Heading"), "FREINDS MULTIPLAYER");

  // The picture request gets a 404, so the name has to appear and the spinner has to stop without
  // a picture ever arriving.
  f.app.http.AnswerAfter("/avatars/ravi.png", 0, 404, "");
  f.Deliver("playerObject", json::array({Seat("42", "Asha"), Seat("7", "Ravi", "http://127.0.0.1:3001/avatars/ravi.png")}).dump());
  EXPECT_EQ(f.Slot(4, 1), "Ravi");
  EXPECT_FALSE(f.Spinning(4, 1));
  EXPECT_EQ(f.Slot(4, 2), SearchingScreenManager::SEARCHING_TEXT);
  EXPECT_EQ(f.Slot(4, 3), SearchingScreenManager::SEARCHING_TEXT);
  bool asked = false;
  for (const auto& request : f.app.http.Requests()) asked = asked || request.url.ends_with("/avatars/ravi.png");
  EXPECT_TRUE(asked) << "the opponent's picture is fetched";

  // The server's list may shrink (a player left) and may be hostile.
  f.Deliver("playerObject", json::array({Seat("42", "Asha")}).dump());
  EXPECT_EQ(f.Slot(4, 1), SearchingScreenManager::SEARCHING_TEXT) << "a player who left is searched for again";
  // Six entries meet four seats, and only the first four are considered. Asha is the user in slot
  // 0, the entry with a null id is dropped without leaving a gap, "8" takes slot 1 and Mira slot
  // 2. The dropped entry still used up one of the four, so "Five" does not move up and slot 3
  // keeps searching.
  json hostile = json::array({Seat("42", "Asha"), {{"userId", nullptr}, {"userName", 5}}, Seat("8", std::string(5000, 'x')),
                              Seat("9", "Mira"), Seat("10", "Five"), Seat("11", "Six")});
  f.Deliver("playerObject", hostile.dump());
  EXPECT_EQ(f.Slot(4, 1), std::string(5000, 'x'));
  EXPECT_EQ(f.Slot(4, 2), "Mira");
  EXPECT_EQ(f.Slot(4, 3), SearchingScreenManager::SEARCHING_TEXT) << "only as many entries as seats count";
  // None of these is a list of players: a string, null, an array of numbers and an object. They
  // must leave the seats as they were, not reset them to searching, so Mira stays in slot 2.
  for (const char* bad : {R"("x")", "null", "[1,2]", "{}"}) f.Deliver("playerObject", bad);
  EXPECT_EQ(f.Slot(4, 2), "Mira");
}

TEST(SearchingScreen, AFriendsTableShowsItsCodeAndAmountsAndAPublicTableItsCountdown) {
  SeatedAtFriendsTable f(2);
  EXPECT_EQ(f.TextOf(SEARCHING, "RoomCode"), "4820193756");
  EXPECT_TRUE(f.Shown(SEARCHING, "share"));
  EXPECT_TRUE(f.Shown(SEARCHING, "join_request"));
  EXPECT_FALSE(f.Shown(SEARCHING, "Time"));
  EXPECT_EQ(f.TextOf(SEARCHING, "Entry_and_win_amount"), "Entry Amount : 10.00 > Win Amount 18.00");
  EXPECT_EQ(f.TextOf(SEARCHING, "Message"), "We are searching an opponent to join");

  f.app.clipboard.refuse = true;
  ASSERT_TRUE(f.Tap(SEARCHING, "share"));
  EXPECT_TRUE(f.app.recorder.Contains(std::string("toast: ") + NativeFunctionalityIntegration::ROOM_CODE_NOT_COPIED));
  f.app.clipboard.refuse = false;
  ASSERT_TRUE(f.Tap(SEARCHING, "share"));
  // Both share taps are behind us, so a count of one also shows that the refused attempt left no
  // clipboard entry.
  EXPECT_EQ(f.app.recorder.Count("clipboard: "), 1u);

  // A public table has no friends' join steps: mode and room are set before the connection, and
  // the screen is expected open straight after it.
  FriendsTable online(false, [](GlobalGameManager& game) {
    game.matchDetails.gameMode = GameMode::ONLINE;
    game.matchDetails.roomId = "2-10";
  });
  online.Connect();
  ASSERT_TRUE(online.Open(SEARCHING));
  EXPECT_FALSE(online.Shown(SEARCHING, "RoomCode"));
  EXPECT_FALSE(online.Shown(SEARCHING, "share"));
  EXPECT_FALSE(online.Shown(SEARCHING, "join_request"));
  EXPECT_EQ(online.TextOf(SEARCHING, "Seats2/header/Heading"), "RANDOM MULTIPLAYER");
  // The payload is a bare number of seconds, which the screen has to turn into minutes and
  // seconds: 25 becomes "00:25".
  online.Deliver("startRoundWaiting", "25");
  EXPECT_EQ(online.TextOf(SEARCHING, "Time/RemainingTime"), "00:25");
}

TEST(SearchingScreen, TheOnlineLineFollowsTheServersCountsAndIgnoresNonsense) {
  SeatedAtFriendsTable f(2);
  f.app.RunFor(5.5);
  EXPECT_GE(f.Sent("onlinePlayerCount").size(), 2u) << "the counts are asked for while the screen waits";
  struct Case {
    const char* counts;
    const char* line;
  };
  // The cases share one screen and depend on their order. At a friends' table the line shows the
  // private count, and numbers sent as text are accepted, giving 5 in the second case. The
  // negative, huge and non-numeric values after it must all leave that 5 standing.
  for (const Case& c : {Case{R"({"online":12,"private":3})", "Online Players : 3"},
                        Case{R"({"online":"40","private":"5"})", "Online Players : 5"},
                        Case{R"({"online":-1,"private":-4})", "Online Players : 5"},
                        Case{R"({"online":1e300,"private":"lots"})", "Online Players : 5"},
                        Case{R"("nothing")", "Online Players : 5"}}) {
    f.Deliver("onlinePlayerCount", c.counts);
    f.app.RunFor(1.1);
    EXPECT_EQ(f.TextOf(SEARCHING, "OnlinePlayers"), c.line) << c.counts;
  }
  // The online count is kept although this table does not display it: 40 from the second case
  // outlives the later -1 and 1e300.
  EXPECT_EQ(f.game->ONLINE_PLAYERS, 40);
}

TEST(SearchingScreen, AJoinerLooksForJoinRequestsOnceAfterFourSecondsAndAsksNobodyAtItsOwnTable) {
  SeatedAtFriendsTable f(2);
  // The two waits bracket the four-second mark: nothing is asked at 3.2 s, and one request is out
  // at 3.2 + 1.3 = 4.5 s.
  f.app.RunFor(3.2);
  EXPECT_TRUE(f.Sent("getPendingMatches").empty());
  f.app.RunFor(1.3);
  ASSERT_EQ(f.Sent("getPendingMatches").size(), 1u);
  EXPECT_TRUE(f.game->playwithfrindnotification);
  // The list holds other tables under listing ids, even one that happens to equal the code.
  f.Deliver("getPendingMatches",
            R"([{"tableId":4820193756,"matchPlayers":2,"matchValue":10,"adminCommision":5,
                 "players1":[{"userName":"Ravi","userId":7,"socketId":"sid-R"}]}])");
  // The listed tableId equals this table's code, yet no join request may follow and the pending
  // screen stays closed. The answer also clears the flag that was raised with the request.
  EXPECT_TRUE(f.Sent("sendJoinRequest").empty());
  EXPECT_FALSE(f.Open(InGameScreens::pending));
  EXPECT_FALSE(f.game->playwithfrindnotification);
  f.app.RunFor(10);
  EXPECT_EQ(f.Sent("getPendingMatches").size(), 1u);
}

TEST(SearchingScreen, TheScreenClosesWhenTheMatchRunsAndLeavingGoesBackToTheMenu) {
  {
    SeatedAtFriendsTable f(2, true);
    json start = json::array({Seat("42", "Asha"), Seat("7", "Ravi")});
    start[0]["isStart"] = true;
    start[0]["isturn"] = true;
    start[0]["tableId"] = "4820193756";
    f.Deliver("playerObject", start.dump());
    f.app.RunFor(1.5);
    EXPECT_FALSE(f.Open(SEARCHING));
    EXPECT_EQ(f.app.Service<SocketController>()->GetSocketState(), SocketState::Game_Running);
  }
  struct Case {
    const char* button;
    bool toRequests;
  };
  // Both buttons leave the table with a single "leftFromTable" and reach the menu. Only
  // join_request marks the state for a way back, so the "back" case ends there.
  for (const Case& c : {Case{"back", false}, Case{"join_request", true}}) {
    SCOPED_TRACE(c.button);
    SeatedAtFriendsTable f(2);
    ASSERT_TRUE(f.Tap(SEARCHING, c.button));
    EXPECT_TRUE(f.app.RunUntil([&] { return f.game->GetSceneName() == GameScenes::MainMenu; }, 5));
    EXPECT_EQ(f.Sent("leftFromTable").size(), 1u);
    if (!c.toRequests) {
      EXPECT_FALSE(f.game->joinrequiestfromsearch);
      continue;
    }
    // The menu turns the way back into a friends' game that opens with the open tables.
    EXPECT_TRUE(f.app.RunUntil([&] { return f.game->GetSceneName() == GameScenes::InGame && f.app.Service<SocketController>(); }, 10));
    EXPECT_TRUE(f.game->Request_show_window);
    f.app.RunFor(0.6);
    // Earlier calls are dropped before the new connection is made, so the one request counted
    // below belongs to the reopened game.
    f.app.socket.ClearCalls();
    f.Connect("sid-A2");
    EXPECT_EQ(f.Sent("getPendingMatches").size(), 1u);
  }
}

}  // namespace
}  // namespace ludo
