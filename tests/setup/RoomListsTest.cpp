/*
 * Checks how the server's room answer becomes lists of playable tables, and how prizes, amounts
 * and durations are worded. The tests build answers as JSON, pass them through ServerAnswer into
 * RoomLists, and then look up the rooms by table size. RoomData and RoomTexts are also called
 * directly with tables of values. No program is started, so a failure here lies in reading or
 * formatting and not in a screen.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "net/ServerAnswer.h"
#include "setup/RoomLists.h"
#include "setup/RoomTexts.h"
#include "state/Utility.h"

namespace ludo {
namespace {

using nlohmann::json;

// Reads an answer as the table selection does: through the REST answer reader's result.
bool ReadAnswer(RoomLists& rooms, const json& answer, GameMode mode, std::string& friendRoom, double& commisionFriend) {
  // The result is false when the answer is unusable. friendRoom and commisionFriend are passed by
  // reference because they carry values in as well as out: without a private room in the answer,
  // the caller's friendRoom stays.
  const ServerAnswer read(answer.dump());
  return rooms.Read(read.Result(), mode, friendRoom, commisionFriend);
}

// A row that is valid in every field, so that a test can spoil one field and know what caused the
// rejection. The braces become a JSON object only because each entry is a pair that starts with a
// string.
json Room(const std::string& id, double fee, int players, double commission = 10) {
  return {{"roomId", id}, {"roomTitle", "t"}, {"entryFee", fee}, {"commision", commission}, {"playerCount", 1},
          {"RoomTime", "0"}, {"RoomType", "Classic"}, {"isPrivate", "No"}, {"players", players}};
}

// Four players at 10 make a pot of 40, and 10 percent off leaves 36. The same prize has two
// spellings: the fixed form keeps two decimals, "17.60", while the button form drops trailing
// zeros, "17.6" and "36".
TEST(RoomPrize, IsThePotLessTheCommissionWithTwoDecimals) {
  struct Case {
    double fee;
    int players;
    double commission;
    const char* prize;
    const char* button;
  };
  for (const Case& c : {Case{10, 4, 10, "36.00", "36"}, Case{10, 2, 10, "18.00", "18"}, Case{10, 2, 12, "17.60", "17.6"},
                        Case{2.5, 3, 0, "7.50", "7.5"}, Case{0, 4, 10, "0.00", "0"}, Case{1, 2, 100, "0.00", "0"}}) {
    const double prize = RoomData::PrizeOf(c.fee, c.players, c.commission);
    EXPECT_EQ(Utility::ParseFloatIntoString(prize), c.prize) << c.fee << " x " << c.players << " at " << c.commission;
    EXPECT_EQ(RoomTexts::Amount(prize), c.button) << c.fee << " x " << c.players << " at " << c.commission;
  }
}

// 75 seconds is one minute and 15 left over. The whole text has to be a number in range: "5
// minutes" is not read as 5, and empty, negative or overflowing text shows as zero.
TEST(RoomTexts, DurationIsMinutesAndSeconds) {
  for (const auto& [seconds, shown] : std::vector<std::pair<std::string, std::string>>{
           {"300", "5m 0s"}, {"75", "1m 15s"}, {"0", "0m 0s"}, {"", "0m 0s"}, {"5 minutes", "0m 0s"}, {"-60", "0m 0s"},
           {"99999999999999999999999", "0m 0s"}})
    EXPECT_EQ(RoomTexts::Duration(seconds), shown) << seconds;
}

// The three rooms at fee 10 must come out as a, b, c, so the sort has to be stable. A size with no
// rooms, and even an impossible one such as 7, gives an empty list.
TEST(RoomLists, EachTableSizeIsSortedByFeeKeepingTheServerOrderOfEqualFees) {
  const json answer = {{"status", 1},
                       {"result", {Room("3-20", 20, 3), Room("3-10-a", 10, 3), Room("2-5", 5, 2), Room("3-10-b", 10, 3),
                                   Room("3-5", 5, 3), Room("3-10-c", 10, 3)}}};
  RoomLists rooms;
  std::string friendRoom;
  double commisionFriend = 0;
  ReadAnswer(rooms, answer, GameMode::ONLINE, friendRoom, commisionFriend);
  std::vector<std::string> ids;
  for (const RoomData& room : rooms.Of(3)) ids.push_back(room.roomId);
  EXPECT_EQ(ids, (std::vector<std::string>{"3-5", "3-10-a", "3-10-b", "3-10-c", "3-20"}));
  ASSERT_EQ(rooms.Of(2).size(), 1u);
  EXPECT_TRUE(rooms.Of(4).empty());
  EXPECT_TRUE(rooms.Of(7).empty());
}

// The public room comes first in the answer, so its price must not depend on having met the
// private row already. The pot is 20: online it loses its own 20 percent and pays 16, while the
// friends' mode takes the private room's 5 percent and pays 19. The commission is handed back as a
// fraction, 0.05.
TEST(RoomLists, ThePrivateRoomPricesEveryRoomOfTheFriendsModeWhereverItIsListed) {
  json privateRoom = Room("friends", 10, 2, 5);
  privateRoom["isPrivate"] = "Yes";
  const json answer = {{"status", 1}, {"result", {Room("2-10", 10, 2, 20), privateRoom}}};
  for (GameMode mode : {GameMode::ONLINE, GameMode::PlAY_WITH_FRIENDS}) {
    RoomLists rooms;
    std::string friendRoom;
    double commisionFriend = 0;
    ReadAnswer(rooms, answer, mode, friendRoom, commisionFriend);
    EXPECT_EQ(friendRoom, "friends");
    EXPECT_DOUBLE_EQ(commisionFriend, 0.05);
    ASSERT_EQ(rooms.Of(2).size(), 1u) << "the private room is not a public room";
    EXPECT_DOUBLE_EQ(rooms.Of(2)[0].winningAmount, mode == GameMode::ONLINE ? 16 : 19);
  }
}

// Rows come from the server: whatever a row holds, the reader neither crashes nor lists a room it
// cannot play, and the usable rows around it still arrive.
TEST(RoomLists, UnusableRowsAreSkippedAndTheRestRead) {
  // Breaks exactly one field of an otherwise valid row.
  const auto with = [](const char* key, json value) {
    json row = Room("bad", 10, 2);
    row[key] = std::move(value);
    return row;
  };
  json withoutId = Room("bad", 10, 2);
  withoutId.erase("roomId");
  const json bad = json::array({json(nullptr), json(42), json::array({1, 2}), withoutId, with("roomId", 7),
                                with("roomId", ""), with("roomId", std::string(100000, 'x')), with("entryFee", nullptr),
                                with("entryFee", "ten"), with("entryFee", -5), with("entryFee", 1e300),
                                with("entryFee", json::object()), with("players", 5), with("players", "x"),
                                with("players", 2.5), with("commision", "abc"), with("commision", 250),
                                with("isPrivate", nullptr), with("isPrivate", "maybe")});
  json rows = bad;
  json good = Room("good", 12.5, 2);
  good["entryFee"] = "12.5";  // amounts may come as text
  good["players"] = "2";
  good["RoomTime"] = 300;
  // Too large for an int, so it reads as 0 joined players; a bad value in this field does not cost
  // the room its place in the list.
  good["playerCount"] = 1e12;
  good["roomTitle"] = nullptr;
  rows.push_back(good);

  RoomLists rooms;
  std::string friendRoom = "kept";
  double commisionFriend = 0.1;
  EXPECT_TRUE(ReadAnswer(rooms, {{"status", 1}, {"result", rows}}, GameMode::ONLINE, friendRoom, commisionFriend));
  ASSERT_EQ(rooms.Of(2).size(), 1u);
  const RoomData& room = rooms.Of(2)[0];
  EXPECT_EQ(room.roomId, "good");
  EXPECT_DOUBLE_EQ(room.entryAmount, 12.5);
  EXPECT_EQ(room.RoomTime, "300");
  EXPECT_EQ(room.playercount, 0);
  EXPECT_EQ(room.roomName, "");
  EXPECT_EQ(friendRoom, "kept");

  // Rows that are all unusable, or no list of rows, are an unusable answer; an empty list is not.
  for (const json& answer : {json(nullptr), json::array(), json{{"status", 1}}, json{{"result", "rooms"}},
                             json{{"status", 1}, {"result", bad}}}) {
    EXPECT_FALSE(ReadAnswer(rooms, answer, GameMode::ONLINE, friendRoom, commisionFriend)) << answer.dump();
    // The same RoomLists still held "good" before this loop, so a refused answer must also clear
    // what was read earlier.
    EXPECT_TRUE(rooms.Of(2).empty()) << answer.dump();
  }
  EXPECT_TRUE(ReadAnswer(rooms, {{"status", 1}, {"result", json::array()}}, GameMode::ONLINE, friendRoom,
                         commisionFriend));
}

}  // namespace
}  // namespace ludo
