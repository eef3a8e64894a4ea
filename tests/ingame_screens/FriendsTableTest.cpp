/*
 * Plays the friends' game screens through the whole program, as a creator who gets a code to share
 * and as a joiner who types one. A test taps controls and delivers server events, then reads the
 * screens, the game state and the events the client emitted. Both roles meet at the same answer,
 * getPrivateRoomDetails, which leads the creator to the code and the joiner to the table details.
 * Paying to sit then sends joinPrivateRoom and opens the searching screen. The connection is not
 * there until Connect is called, which lets the tests look at the time before it.
 */
#include <gtest/gtest.h>

#include "FriendsTableFixture.h"

namespace ludo {
namespace {

using json = nlohmann::json;
constexpr InGameScreens FRIENDS = InGameScreens::PlayWithFriends;

TEST(FriendsTable, TheCreatorGetsACodeSharesItAndSitsDownAtItsTable) {
  FriendsTable f(true);
  EXPECT_TRUE(f.Sent("createPrivateRoom").empty()) << "nothing is asked before the server is there";
  f.Connect();
  f.app.RunFor(1.5);
  ASSERT_EQ(f.Sent("createPrivateRoom").size(), 1u);
  EXPECT_EQ(f.SentJson("createPrivateRoom")["roomId"], "friends");
  EXPECT_TRUE(f.Open(InGameScreens::LoadingScreen));

  // The fee of 50 differs from the 10.00 the fixture sets up, so the entry and the prize checked
  // below can only come from this answer.
  f.Deliver("getPrivateRoomDetails", FriendsTable::Details("4820193756", "50", 2));
  EXPECT_FALSE(f.Open(InGameScreens::LoadingScreen));
  EXPECT_EQ(f.Friends()->GetActiveScreen(), PlayWithFriendsScreens::RoomCode);
  EXPECT_EQ(f.TextOf(FRIENDS, "RoomCode/RoomCode/Text"), "4820193756");
  EXPECT_EQ(f.TextOf(FRIENDS, "RoomCode/Entry/Text"), "50");
  EXPECT_EQ(f.game->roomCode, "4820193756");
  EXPECT_EQ(f.game->matchDetails.winnigAmount, "90.00") << "50 x 2 less a tenth";
  EXPECT_EQ(f.game->matchDetails.tableId, "4820193756");

  // Clears what was recorded so far, because the list below is compared whole and in order: the
  // click, the copied text, then the toast.
  f.app.recorder.Clear();
  ASSERT_TRUE(f.Tap(FRIENDS, "RoomCode/Buttons/share_room_code"));
  EXPECT_EQ(f.app.recorder.Entries(),
            (std::vector<std::string>{
                "sound: Click",
                "clipboard: " + NativeFunctionalityIntegration::RoomCodeShareText("http://127.0.0.1:3001/", "4820193756"),
                std::string("toast: ") + NativeFunctionalityIntegration::ROOM_CODE_COPIED}));

  ASSERT_TRUE(f.Tap(FRIENDS, "RoomCode/Buttons/play_room_code"));
  f.app.RunFor(0.5);
  EXPECT_TRUE(f.Open(InGameScreens::SearchingScreen));
  EXPECT_FALSE(f.Open(FRIENDS)) << "the matchmaking screen takes the friends' screen's place";
  ASSERT_EQ(f.Sent("joinPrivateRoom").size(), 1u);
  EXPECT_EQ(f.SentJson("joinPrivateRoom")["tableId"], "4820193756");
  // Lets time pass before looking, since a request sent after a delay would escape a check made at
  // once.
  f.app.RunFor(6);
  EXPECT_TRUE(f.Sent("getPendingMatches").empty()) << "the creator has no requests to look for";
}

TEST(FriendsTable, ACreatorWhoseServerNeverAnswersIsOfferedToTryAgain) {
  FriendsTable f(true);
  // Waits of 1, 2, ... 30 seconds, a new connection every fifth, then the question.
  f.app.RunFor(30.0 * 31 / 2 - 5);
  // The waits add up to 1 + 2 + ... + 30 = 465 seconds. The question must not be there after 460
  // and must be there after 470, which leaves some room for the time the fixture has already used.
  EXPECT_EQ(f.MessageText(), "");
  f.app.RunFor(10);
  EXPECT_EQ(f.MessageText(), PlayWithFriendsModeManager::NO_CONNECTION);
  // A new connection every fifth of 30 waits makes 6. The check is a lower bound because other
  // calls to the socket are counted too.
  EXPECT_GE(f.app.socket.Calls().size(), 6u);
  EXPECT_TRUE(f.Sent("createPrivateRoom").empty());
  // The server has been silent up to here; it accepts only after the second round of waiting has
  // begun.
  ASSERT_TRUE(f.Tap(InGameScreens::Message, "Dual/Yes"));
  f.Connect();
  f.app.RunFor(1.5);
  EXPECT_EQ(f.Sent("createPrivateRoom").size(), 1u) << "Yes starts over, and a server that came is asked";
}

TEST(FriendsTable, AJoinerTypesTheCodeSeesTheTableAndPaysToSit) {
  FriendsTable f(false);
  f.Connect();
  EXPECT_EQ(f.Friends()->GetActiveScreen(), PlayWithFriendsScreens::JoinRoom);
  EXPECT_FALSE(f.Open(InGameScreens::LoadingScreen));
  // The fixture's list has three rooms, and the one called friends is marked private.
  ASSERT_EQ(f.Friends()->RoomsList().size(), 2u) << "the public rooms only";
  // The room list gives the commission as a percentage, so 10 becomes 0.1. An unknown room gets
  // the default.
  EXPECT_DOUBLE_EQ(f.Friends()->GetRoomCommision("4-50"), 0.1);
  EXPECT_DOUBLE_EQ(f.Friends()->GetRoomCommision("nowhere"), PlayWithFriendsModeManager::DEFAULT_COMMISSION);

  ASSERT_TRUE(f.Tap(FRIENDS, "JoinRoom/Buttons/submit_room_code"));
  EXPECT_EQ(f.MessageText(), "Please enter room code");
  // An empty code is caught on the client, without asking the server.
  EXPECT_TRUE(f.Sent("getPrivateRoomDetails").empty());
  // The pop-up has to be closed before the keypad is used.
  ASSERT_TRUE(f.Tap(InGameScreens::Message, "Single/Ok"));

  // Eleven taps for a code of ten digits.
  for (const char* key : {"4", "8", "2", "0", "1", "9", "3", "7", "5", "6", "1"}) f.Tap(FRIENDS, std::string("JoinRoom/Keypad/") + key);
  EXPECT_EQ(f.CodeField(), "4820193756") << "an eleventh digit is ignored";
  // Deleting and retyping the last digit shows that a full field can still be edited.
  f.Tap(FRIENDS, "JoinRoom/Keypad/del");
  f.Tap(FRIENDS, "JoinRoom/Keypad/6");
  ASSERT_TRUE(f.Tap(FRIENDS, "JoinRoom/Buttons/submit_room_code"));
  // The whole payload is compared, so a further member would fail as well.
  EXPECT_EQ(f.SentJson("getPrivateRoomDetails"), json({{"tableId", "4820193756"}}));

  f.Deliver("getPrivateRoomDetails", FriendsTable::Details("4820193756"));
  EXPECT_EQ(f.Friends()->GetActiveScreen(), PlayWithFriendsScreens::RoomDetails);
  EXPECT_EQ(f.TextOf(FRIENDS, "RoomDetails/Coin/Text"), "100");
  EXPECT_EQ(f.TextOf(FRIENDS, "RoomDetails/Entry/Text"), "10.00");
  // 10.00 x 2 less a tenth.
  EXPECT_EQ(f.TextOf(FRIENDS, "RoomDetails/Winning/Text"), "18.00");

  ASSERT_TRUE(f.Tap(FRIENDS, "RoomDetails/Buttons/back"));
  EXPECT_EQ(f.Friends()->GetActiveScreen(), PlayWithFriendsScreens::JoinRoom) << "back goes to the code entry";
  // The details are delivered again without a second submit, which is enough to bring the joiner
  // back to the table.
  f.Deliver("getPrivateRoomDetails", FriendsTable::Details("4820193756"));
  ASSERT_TRUE(f.Tap(FRIENDS, "RoomDetails/Buttons/play_details"));
  ASSERT_EQ(f.Sent("joinPrivateRoom").size(), 1u);
  EXPECT_EQ(f.SentJson("joinPrivateRoom")["tableId"], "4820193756");
  EXPECT_TRUE(f.Open(InGameScreens::SearchingScreen));
}

TEST(FriendsTable, ThePrizeShownIsTheServersWhenItGivesAUsableOne) {
  struct Case {
    const char* what;
    // Kept as JSON so that a row can give the prize as a string or as a number. Null makes Details
    // leave the member out instead of sending a null.
    json winAmount;
    const char* shown;
  };
  // The pot is 10.00 x 2 = 20, so 19.00 and 17.5 can be used, the latter shown with two decimals.
  // 500 is more than was paid in, and like the negative and the text one it gives way to the
  // client's own 18.00.
  for (const Case& c : {Case{"the server's prize", "19.00", "19.00"}, Case{"a number", 17.5, "17.50"},
                        Case{"none", nullptr, "18.00"}, Case{"more than the pot", "500", "18.00"},
                        Case{"a negative one", "-1", "18.00"}, Case{"text", "lots", "18.00"}}) {
    SCOPED_TRACE(c.what);
    // A new table for each row, so that no prize is carried over from the row before.
    FriendsTable f(false);
    f.Connect();
    f.Deliver("getPrivateRoomDetails", FriendsTable::Details("4820193756", "10.00", 2, c.winAmount));
    EXPECT_EQ(f.game->matchDetails.winnigAmount, c.shown);
    EXPECT_EQ(f.TextOf(FRIENDS, "RoomDetails/Winning/Text"), c.shown);
  }
}

TEST(FriendsTable, DetailsThatCannotBeUsedSayTheRoomIsNotFoundAndKeepTheScreen) {
  // Each answer is unusable for its own reason, yet all lead to the same message; even the
  // refusal's own text is not shown. The fee 1e300 is a valid number, so it has to be caught by
  // its size and not by parsing.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"a refusal", R"({"success":"0","reason":"CODE_EXPIRED","message":"This room code has expired"})"},
      {"no table id", R"({"success":"1","betValue":"10.00","players":2})"},
      {"a table id that is an object", R"({"success":"1","betValue":"10.00","players":2,"tableId":{"a":1}})"},
      {"a table id of a kilobyte", R"({"success":"1","betValue":"10.00","players":2,"tableId":")" + std::string(1024, '7') + "\"}"},
      {"a table size of nine", FriendsTable::Details("4820193756", "10.00", 9)},
      {"a fee past a crore", FriendsTable::Details("4820193756", "1e300")},
      {"a fee that is text", FriendsTable::Details("4820193756", "ten")},
      {"not an object", R"("1")"},
  };
  for (const auto& [name, answer] : cases) {
    SCOPED_TRACE(name);
    FriendsTable f(false);
    f.Connect();
    // One digit is enough to submit: the client asks the server even about a short code.
    f.Tap(FRIENDS, "JoinRoom/Keypad/4");
    ASSERT_TRUE(f.Tap(FRIENDS, "JoinRoom/Buttons/submit_room_code"));
    // Seen open first, so that finding it closed after the answer proves that the answer closed
    // it.
    EXPECT_TRUE(f.Open(InGameScreens::LoadingScreen));
    f.Deliver("getPrivateRoomDetails", answer);
    EXPECT_EQ(f.MessageText(), PlayWithFriendsModeManager::ROOM_NOT_FOUND);
    EXPECT_FALSE(f.Open(InGameScreens::LoadingScreen));
    EXPECT_EQ(f.Friends()->GetActiveScreen(), PlayWithFriendsScreens::JoinRoom);
    // A code that led nowhere must not stay in the game state.
    EXPECT_TRUE(f.game->roomCode.empty());
  }
}

TEST(FriendsTable, PlayingWithoutTheFeeSaysSoAndSendsNothing) {
  for (const bool creator : {true, false}) {
    SCOPED_TRACE(creator ? "creator" : "joiner");
    // One hundredth short of the fee of 50 delivered below. The balance is set before the scene
    // loads.
    FriendsTable f(creator, [](GlobalGameManager& game) { game.GetPlayerPersonalDetails().coins = "49.99"; });
    f.Connect();
    f.app.RunFor(1.5);
    f.Deliver("getPrivateRoomDetails", FriendsTable::Details("4820193756", "50"));
    // The two roles pay from different screens, so both buttons are tried.
    ASSERT_TRUE(f.Tap(FRIENDS, creator ? "RoomCode/Buttons/play_room_code" : "RoomDetails/Buttons/play_details"));
    EXPECT_EQ(f.MessageText(), PlayWithFriendsModeManager::INSUFFICIENT_BALANCE);
    EXPECT_TRUE(f.Sent("joinPrivateRoom").empty());
    EXPECT_FALSE(f.Open(InGameScreens::SearchingScreen));
  }
}

TEST(FriendsTable, ARoomListThatFailsLeavesForTheMenuAfterOk) {
  // An empty body has its own message; a body with status 0 and one that is not JSON share the
  // other.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "Server response not found"},
      {R"({"status":0,"result":[]})", "Serever response not valid."},
      {"<html>", "Serever response not valid."},
  };
  for (const auto& [answer, message] : cases) {
    SCOPED_TRACE(message + " for " + answer);
    // The answer goes in through the constructor because the fixture registers it before the
    // program starts.
    FriendsTable f(false, [](GlobalGameManager&) {}, answer);
    EXPECT_EQ(f.MessageText(), message);
    ASSERT_TRUE(f.Tap(InGameScreens::Message, "Single/Ok"));
    EXPECT_TRUE(f.app.RunUntil([&] { return f.game->GetSceneName() == GameScenes::MainMenu; }, 5));
    // The leave event is emitted once, even though the server never accepted a connection here.
    EXPECT_EQ(f.Sent("leftFromTable").size(), 1u);
  }
}

}  // namespace
}  // namespace ludo
