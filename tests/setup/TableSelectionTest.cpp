/*
 * Checks the table selection screen from opening to the start of a match, with the server's room
 * list answered by a fake HTTP layer. Opening the screen requests the list, so each test sets up
 * the answer, the coins and the variant before calling Open. Taps then choose a size, colour or
 * room, and the checks read the screen's texts, the pop-up message or the match record. The
 * failure tests follow the same path with bad, late or absent answers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SetupFixture.h"
#include "net/WebServices.h"
#include "setup/PlayerSelectionScript.h"

namespace ludo {
namespace {

using nlohmann::json;

// The title repeats the id, and three players have already joined, which is where the "Player : 3"
// and "3 Joined" texts come from.
json Room(const std::string& id, double fee, int players, double commission = 10, const std::string& privacy = "No",
          const std::string& time = "0") {
  return {{"roomId", id},    {"roomTitle", id}, {"entryFee", fee},       {"commision", commission},
          {"playerCount", 3}, {"RoomTime", time}, {"RoomType", "Classic"}, {"isPrivate", privacy},
          {"players", players}};
}

// Three-player fees out of order with a repeat, a four-player room, and the private room.
std::string Rooms() {
  // The two-player list holds 2-10 as Room0 and 2-25 as Room1, since the private room is kept out
  // of it. 2-25 is the only timed row and has its own commission: 50 less 12 percent pays 44.
  return json{{"status", 1},
              {"result",
               {Room("3-20", 20, 3), Room("3-10-a", 10, 3), Room("4-10", 10, 4), Room("3-10-b", 10, 3),
                Room("friends", 10, 2, 5, "Yes"), Room("2-10", 10, 2), Room("2-25", 25, 2, 12, "No", "300")}}}
      .dump();
}

TEST(TableSelection, FourPlayerRoomOfFeeTenAtTenPercentPaysThirtySix) {
  SetupFixture f(Rooms());
  f.Open(MainMenuScreens::ColorSelection, GameMode::ONLINE, false, true);
  // Online, the home screen chose the table size: the header says which, and no button changes it.
  for (const char* count : {"player2", "player3", "player4"})
    EXPECT_FALSE(f.Shown(std::string("Choices/PlayerCount/") + count)) << count;
  EXPECT_EQ(f.TextOf("TopBar/Header"), "Online Tournament");
  EXPECT_EQ(f.TextOf("TopBar/PlayerLogo"), "4 PLAYERS");
  EXPECT_EQ(f.menu->GetScreen(MainMenuScreens::ColorSelection)->Get<PlayerSelectionScript>()->TableSize(), 4);
  // The panel shows fixed two-decimal amounts, while the room's button shows the same prize of 36
  // in its short form.
  EXPECT_EQ(f.TextOf("RoomPanel/Fee"), "10.00");
  EXPECT_EQ(f.TextOf("RoomPanel/Prize"), "36.00");
  EXPECT_EQ(f.TextOf("RoomPanel/OnlineList/Content/Room0/winamt"), "36");
  EXPECT_EQ(f.TextOf("RoomPanel/OnlineList/Content/Room0/playercount"), "Player : 3");
  EXPECT_FALSE(f.Shown("RoomPanel/OnlineList/Content/Room0/time"));
  EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::LoadingScreen)) << "the answer closes the loading screen";
}

TEST(TableSelection, RoomsAreListedByFeeWithEqualFeesInServerOrderAndBrowsingWraps) {
  SetupFixture f(Rooms());
  f.Open(MainMenuScreens::ColorSelection, GameMode::TOURNAMENT);
  f.Tap("Choices/PlayerCount/player3");
  EXPECT_EQ(f.TextOf("RoomPanel/OnlineList/Content/Room0/Entry"), "10");
  EXPECT_EQ(f.TextOf("RoomPanel/OnlineList/Content/Room2/Entry"), "20");
  auto* screen = f.menu->GetScreen(MainMenuScreens::ColorSelection)->Get<PlayerSelectionScript>();
  std::vector<std::string> ids;
  // The two rooms at fee 10 look alike on their buttons, so their order is read from the script's
  // own lists.
  for (const RoomData& room : screen->Rooms().Of(3)) ids.push_back(room.roomId);
  EXPECT_EQ(ids, (std::vector<std::string>{"3-10-a", "3-10-b", "3-20"}));

  f.Tap("RoomPanel/Prev");
  // The index starts at 0, and three rooms are listed, so one step back lands on 2, the room at
  // fee 20.
  EXPECT_EQ(screen->currentRoomIndex, 2) << "previous on the first room goes to the last";
  EXPECT_EQ(f.TextOf("RoomPanel/Fee"), "20.00");
  f.Tap("RoomPanel/Next");
  EXPECT_EQ(screen->currentRoomIndex, 0) << "next on the last room goes to the first";
}

// Room0 costs 10, so a balance of exactly 10.00 is enough and 9.99 is not. Text that is not a
// number, such as "plenty", counts as not covering the fee instead of stopping the program.
TEST(TableSelection, BalanceMustCoverTheEntryFee) {
  struct Case {
    const char* coins;
    bool plays;
  };
  for (const Case& c : {Case{"9.99", false}, Case{"10.00", true}, Case{"000", false}, Case{"plenty", false}}) {
    SetupFixture f(Rooms());
    f.game->GetPlayerPersonalDetails().coins = c.coins;
    f.Open(MainMenuScreens::ColorSelection, GameMode::ONLINE);
    f.Tap("RoomPanel/OnlineList/Content/Room0");
    if (c.plays) {
      EXPECT_TRUE(f.MatchStarted()) << c.coins;
      EXPECT_EQ(f.game->GetMatchDetails().entryAmount, "10.00") << c.coins;
      continue;
    }
    EXPECT_EQ(f.MessageText(), PlayerSelectionScript::INSUFFICIENT_BALANCE) << c.coins;
    // Gives a wrongly started match time to appear, so the scene check is not passed merely by
    // looking too early.
    f.app.RunFor(1);
    EXPECT_EQ(f.game->GetSceneName(), GameScenes::MainMenu) << c.coins;
    // The pop-up is a separate screen, so its button is reached by its own path and not through
    // the fixture's Tap.
    ASSERT_TRUE(f.app.Tap(f.menu->GetScreen(MainMenuScreens::Message)->Path() + "/Dual/Yes")) << c.coins;
    EXPECT_TRUE(f.app.RunUntil([&] { return f.menu->IsScreenActive(MainMenuScreens::PayoutManagement); }, 1))
        << "Add Balance opens the wallet";
  }
}

// What each way of playing leaves in the match record that the in-game scene starts from.
TEST(TableSelection, PlayingWritesTheMatchRecordOfItsMode) {
  // One row per way of playing: the taps to make, then the values expected in the record. A new
  // field in the match record that depends on the mode needs a column here and a check in the
  // loop.
  struct Case {
    const char* name;
    GameMode mode;
    bool timer;
    std::vector<std::string> taps;
    std::string roomId;
    std::string entry;
    std::string prize;
    int players;
    BoardColors color;
    bool quick;
    bool creator;
    std::string roomTime;
  };
  // Prizes follow from Rooms(): 2-10 pays 20 less 10 percent, 18, and the private room pays 20
  // less 5 percent, 19. In the tournament row, Next moves from 2-10 to 2-25 before Play. A
  // RoomTime is expected only where the room's own button was tapped; the footer buttons leave it
  // empty.
  const std::vector<Case> cases{
      {"practice", GameMode::OFFLINE, false, {"Choices/PlayerCount/player4", "Choices/Colors/Color2", "Footer/Play"},
       "", "0", "0", 4, BoardColors::GREEN, false, false, ""},
      {"online room button", GameMode::ONLINE, false, {"Choices/Quick", "Choices/Colors/Color3",
       "RoomPanel/OnlineList/Content/Room0"}, "2-10", "10.00", "18.00", 2, BoardColors::RED, true, false, "0"},
      {"timed room button", GameMode::ONLINE, true, {"RoomPanel/TimerList/Content/Room1"}, "2-25", "25.00", "44.00", 2,
       BoardColors::BLUE, false, false, "300"},
      {"play of the current room", GameMode::TOURNAMENT, false, {"RoomPanel/Next", "Footer/Play"}, "2-25", "25.00",
       "44.00", 2, BoardColors::BLUE, false, false, ""},
      {"create a private room", GameMode::PlAY_WITH_FRIENDS, false, {"Footer/CreateRoom"}, "friends", "10.00", "19.00",
       2, BoardColors::BLUE, false, true, ""},
      // A joiner's table is chosen by its code on the friends' table screen of the match.
      {"join a private room", GameMode::PlAY_WITH_FRIENDS, false, {"Footer/JoinRoom"}, "", "0", "0", 2,
       BoardColors::BLUE, false, false, ""},
  };
  for (const Case& c : cases) {
    SetupFixture f(Rooms());
    f.game->GetPlayerPersonalDetails().coins = "100";
    // Cleared first, so the create case passes only if its tap sets the flag.
    f.game->matchDetails.isRoomCreator = false;
    f.Open(MainMenuScreens::ColorSelection, c.mode, c.timer);
    for (const std::string& tap : c.taps) EXPECT_TRUE(f.Tap(tap)) << c.name << ": " << tap;
    const MatchDetails& match = f.game->GetMatchDetails();
    EXPECT_EQ(match.roomId, c.roomId) << c.name;
    EXPECT_EQ(match.entryAmount, c.entry) << c.name;
    EXPECT_EQ(match.winnigAmount, c.prize) << c.name;
    EXPECT_EQ(match.numberOfPlayers, c.players) << c.name;
    EXPECT_EQ(match.userChoosenColor, c.color) << c.name;
    EXPECT_EQ(match.isQuickMode, c.quick) << c.name;
    EXPECT_EQ(match.isRoomCreator, c.creator) << c.name;
    EXPECT_EQ(match.RoomTime, c.roomTime) << c.name;
    EXPECT_EQ(match.gameMode, c.mode) << c.name;
    EXPECT_TRUE(f.MatchStarted()) << c.name;
    // Practice fills in its players at once, while the other modes start with none in the record.
    // The -1 stands for a missing in-game manager and can match neither expected count.
    EXPECT_EQ(f.app.Service<InGameManager>() ? static_cast<int>(f.game->GetMatchDetails().playerDetails.size()) : -1,
              c.mode == GameMode::OFFLINE ? c.players : 0)
        << c.name;
  }
}

// Each kind of failure has its own message: an unreachable server, an empty body, and a body that
// cannot be used. The last covers a refused status, text that is not JSON, rows that are all
// unusable, and a result that is no list.
TEST(TableSelection, RoomListFailuresEndOnTheHomeScreenAfterOk) {
  struct Case {
    bool fails;
    std::string body;
    std::string message;
  };
  for (const Case& c : {Case{true, "", WebServices::SERVER_NOT_REACHABLE}, Case{false, "", PlayerSelectionScript::NO_RESPONSE},
                        Case{false, R"({"status":0,"result":[]})", PlayerSelectionScript::INVALID_RESPONSE},
                        Case{false, "<html>", PlayerSelectionScript::INVALID_RESPONSE},
                        Case{false, R"({"status":1,"result":[null,{"roomId":"x"},{"isPrivate":"No","entryFee":-1}]})",
                             PlayerSelectionScript::INVALID_RESPONSE},
                        Case{false, R"({"status":1,"result":"rooms"})", PlayerSelectionScript::INVALID_RESPONSE}}) {
    // Built without rooms, so the answer set below is the only one waiting when the screen asks.
    SetupFixture f;
    if (c.fails) {
      f.app.http.FailAfter("/getRoomDetails", 0, c.message);
    } else {
      f.app.http.AnswerAfter("/getRoomDetails", 0, 200, c.body);
    }
    f.Open(MainMenuScreens::ColorSelection, GameMode::ONLINE);
    EXPECT_EQ(f.MessageText(), c.message) << c.body;
    EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::LoadingScreen)) << c.body;
    ASSERT_TRUE(f.app.Tap(f.menu->GetScreen(MainMenuScreens::Message)->Path() + "/Single/Ok")) << c.body;
    EXPECT_TRUE(f.app.RunUntil([&] { return f.menu->IsScreenActive(MainMenuScreens::MainMenu); }, 1)) << c.body;
  }
}

TEST(TableSelection, TimedRoomsAreAskedForAndShowTheirDuration) {
  SetupFixture f(Rooms());
  f.Open(MainMenuScreens::ColorSelection, GameMode::ONLINE, true);
  bool askedForTimedRooms = false;
  // The loop does not stop at the first match, so the latest room request decides the result.
  for (const FakeHttpRequest& request : f.app.http.Requests())
    if (request.url.ends_with("/getRoomDetails")) askedForTimedRooms = request.body == R"({"timer":1})";
  EXPECT_TRUE(askedForTimedRooms);
  EXPECT_FALSE(f.Shown("RoomPanel/OnlineList"));
  // Room1 is 2-25, whose 300 seconds read as five minutes. The timed list words its prize and
  // player count differently from the online list.
  EXPECT_EQ(f.TextOf("RoomPanel/TimerList/Content/Room1/time"), "5m 0s");
  EXPECT_EQ(f.TextOf("RoomPanel/TimerList/Content/Room1/winamt"), "₹44");
  EXPECT_EQ(f.TextOf("RoomPanel/TimerList/Content/Room1/playercount"), "3 Joined");
}

TEST(TableSelection, AnAnswerAfterTheScreenClosedIsDropped) {
  SetupFixture f;
  // Due two seconds after the request. Open uses 0.7 of them and the wait for the next screen at
  // most 1 more, so the answer is still pending when the selection closes and arrives during the
  // last three-second run.
  f.app.http.AnswerAfter("/getRoomDetails", SecondsToMicros(2), 200, Rooms());
  f.Open(MainMenuScreens::ColorSelection, GameMode::ONLINE);
  // The loading cover keeps the player's taps off the screen meanwhile, so the program closes it.
  f.menu->ShowScreen(MainMenuScreens::LudoMenu);
  EXPECT_TRUE(f.app.RunUntil([&] { return f.menu->IsScreenActive(MainMenuScreens::LudoMenu); }, 1));
  f.app.RunFor(3);
  EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::ColorSelection));
  EXPECT_EQ(f.MessageText(), "");
}

// Opening the screen must take the variant from the match record rather than reset it, and
// choosing a room must write the same value back.
TEST(TableSelection, TheVariantChosenBeforeTheScreenStaysChosen) {
  SetupFixture f(Rooms());
  f.game->GetPlayerPersonalDetails().coins = "100";
  f.game->matchDetails.isQuickMode = true;
  f.Open(MainMenuScreens::ColorSelection, GameMode::ONLINE);
  EXPECT_TRUE(f.Shown("Choices/Quick/tick"));
  EXPECT_FALSE(f.Shown("Choices/Classic/tick"));
  f.Tap("RoomPanel/OnlineList/Content/Room0");
  EXPECT_TRUE(f.game->GetMatchDetails().isQuickMode);
}

}  // namespace
}  // namespace ludo
