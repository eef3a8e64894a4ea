/*
 * Plays online tables under server dice and checks two things: whose number the die shows, and
 * whether the rolls of a finished match stand up to the seed revealed at its end. ServerSideDice
 * takes the server's part. Its player objects reach the match through OnPlayerDataFound and its
 * rolls through OnDiceResultFound, and MatchDiceCheck then gives the verdict. The hash has to
 * arrive before the rolls, and the rolls must be derived in order, because each face depends on
 * its index and on the user's previous face.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "OnlineMatchFixture.h"
#include "contracts/MatchDiceCheck.h"
#include "engine/DiceVerifier.h"
#include "engine/ServerDiceRecord.h"
#include "host/Digest.h"

namespace ludo {
namespace {

using json = nlohmann::json;

// The game server's side of server dice at table "T1": a secret seed, its published hash, each
// roll derived in order, and the reveal at the end.
struct ServerSideDice {
  std::string seed = std::string(32, '\x5a');
  // Reading an unknown user through operator[] adds a zero, so a first roll never counts as
  // following a six.
  std::map<std::string, int> lastFace;
  json rolls = json::array();

  [[nodiscard]] std::string Hash() const { return Digest::Hex(Digest::Sha256(seed)); }
  json Roll(const std::string& userId) {
    // The next index is the number of rolls so far, which keeps rolls[i] and rollIndex i the same
    // roll; the tampering further down relies on that.
    const int index = static_cast<int>(rolls.size());
    // The last argument says whether this same user's previous roll was a six; other users' rolls
    // in between do not matter.
    const int face = DiceVerifier::Face(seed, "T1", index, lastFace[userId] == 6);
    lastFace[userId] = face;
    json roll = {{"rollIndex", index}, {"userId", userId}, {"diceNumber", face}};
    rolls.push_back(roll);
    return roll;
  }
  // The player objects of a running table, which publish the hash.
  [[nodiscard]] json Table(const std::string& turn) const {
    json table = OnlineMatchFixture::Table(turn);
    // Only the first player object carries the hash, whoever has the turn, and Final adds the
    // reveal to that same object.
    table[0]["diceHash"] = Hash();
    return table;
  }
  // The last player objects, naming the winner and revealing the seed with every roll.
  [[nodiscard]] json Final(const std::string& winner) const {
    json table = Table(winner);
    for (json& entry : table) entry["isWin"] = entry["userId"] == winner;
    table[0]["diceSeed"] = SeedHex();
    table[0]["diceRolls"] = rolls;
    return table;
  }
  [[nodiscard]] std::string SeedHex() const {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string hex;
    for (const char c : seed) {
      // The cast comes before the shift because a plain char may be signed, and a negative value
      // would index outside HEX. Byte 0x5a gives 5 and 10, so "5a".
      hex += HEX[static_cast<unsigned char>(c) >> 4];
      hex += HEX[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
  }
};

std::string DiePath(const OnlineMatchFixture& m) { return m.Seat(0).GetDice()->GetNode().Path() + "/Image"; }

int DiceRequests(const OnlineMatchFixture& m) {
  int count = 0;
  // rfind with start 0 can only match at the front, so this is a prefix test and the word
  // elsewhere in a call is not counted.
  for (const std::string& call : m.socket.calls) count += call.rfind("dice ", 0) == 0 ? 1 : 0;
  return count;
}

// Whose number the user's tap shows: the device's at once, or the server's once it comes back.
TEST(ServerDice, TheTapWaitsForTheServersNumberWhenTheServerRolls) {
  struct Case {
    const char* what;
    bool settingsSay;
    bool tablePublishesHash;
    bool serverRolls;
  };
  const Case cases[] = {
      {"device dice", false, false, false},
      {"the settings say server dice", true, false, true},
      {"the table publishes a seed's hash", false, true, true},
  };
  for (const Case& c : cases) {
    OnlineMatchFixture m(GameMode::ONLINE, 4, c.settingsSay);
    ServerSideDice server;
    m.Start(c.tablePublishesHash ? server.Table("me") : OnlineMatchFixture::Table("me"));
    ASSERT_TRUE(m.app.Tap(DiePath(m))) << c.what;
    EXPECT_EQ(DiceRequests(m), 1) << c.what << ": the roll request goes out either way";
    DiceScript& die = *m.Seat(0).GetDice();
    EXPECT_EQ(die.IsAwaitingServerRoll(), c.serverRolls) << c.what;
    m.app.RunFor(1.0);
    EXPECT_EQ(die.IsAwaitingServerRoll(), c.serverRolls) << c.what << ": the die spins until the number comes";
    EXPECT_FALSE(m.app.Tap(DiePath(m)) && DiceRequests(m) > 1) << c.what << ": a second tap asks nothing";
    EXPECT_EQ(DiceRequests(m), 1) << c.what;
    if (!c.serverRolls) continue;

    // The device asked for a six; the server rolled a two, which no yard token can use.
    const DiceNumber before = m.Seat(0).GetDiceResult();
    m.manager->OnDiceResultFound(OnlineMatchFixture::Event({{"userId", "me"}, {"diceNumber", 2}, {"rollIndex", 0}}));
    EXPECT_EQ(m.Seat(0).GetDiceResult(), before) << c.what << ": the number is shown once the roll animates";
    m.app.RunFor(0.5);
    EXPECT_FALSE(die.IsAwaitingServerRoll()) << c.what;
    EXPECT_EQ(m.Seat(0).GetDiceResult(), DiceNumber::TWO) << c.what;
    EXPECT_EQ(DiceRequests(m), 1) << c.what << ": the server's roll is not reported back";
  }
}

TEST(ServerDice, TheServersSixMarksTheUsersTokensAndTheNextTurnStopsTheSpin) {
  OnlineMatchFixture m(GameMode::ONLINE, 4, true);
  m.Start(OnlineMatchFixture::Table("me"));
  ASSERT_TRUE(m.app.Tap(DiePath(m)));
  m.manager->OnDiceResultFound(OnlineMatchFixture::Event({{"userId", "me"}, {"diceNumber", 6}, {"rollIndex", 0}}));
  m.app.RunFor(0.5);
  EXPECT_EQ(m.Seat(0).GetDiceResult(), DiceNumber::SIX);
  for (int t = 0; t < 4; ++t) EXPECT_TRUE(m.Token(0, t).IsActive()) << "a six opens the yard";

  // A roll the server never answers (the turn ran out) stops with the turn.
  m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(OnlineMatchFixture::Table("me")));
  m.app.RunFor(0.5);
  ASSERT_TRUE(m.app.Tap(DiePath(m)));
  ASSERT_TRUE(m.Seat(0).GetDice()->IsAwaitingServerRoll());
  m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(OnlineMatchFixture::Table("p2")));
  m.app.RunFor(0.5);
  EXPECT_FALSE(m.Seat(0).GetDice()->IsAwaitingServerRoll());
  EXPECT_EQ(m.CurrentSeat(), 1);
}

TEST(ServerDice, TheBotWinnerFlagLowersNoChanceUnderServerDice) {
  for (const bool serverDice : {false, true}) {
    OnlineMatchFixture m(GameMode::ONLINE, 4, serverDice);
    m.Start();
    m.manager->OnBotFound(OnlineMatchFixture::Event("Yes"));
    EXPECT_EQ(m.manager->IsBotWinner(), !serverDice) << serverDice;
  }
}

// Plays a table under server dice: every seat rolls twice, then p3 wins and the seed is revealed;
// `tamper` may change what the table tells of the rolls.
std::optional<DiceCheck> PlayAndCheck(const std::function<void(json& result, json& reveal)>& tamper = {}) {
  OnlineMatchFixture m;
  ServerSideDice server;
  m.Start(server.Table("me"));
  // All eight rolls are derived before the first is sent, so the final objects are complete and a
  // tamper function can change a roll and its revealed copy together. Indexes run 0 to 7 through
  // me, p4, p3, p2 twice, which makes index 5 p4's second roll.
  std::vector<json> told;
  for (int round = 0; round < 2; ++round)
    for (const char* user : {"me", "p4", "p3", "p2"}) told.push_back(server.Roll(user));
  json final = server.Final("p3");
  for (json& result : told) {
    // Called once for each of the eight results, with the same reveal every time, so a change that
    // must happen once has to test rollIndex.
    if (tamper) tamper(result, final[0]);
    m.manager->OnDiceResultFound(OnlineMatchFixture::Event(result));
    m.app.RunFor(0.3);
  }
  m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(final));
  m.app.RunFor(0.1);
  const MatchDiceCheck* check = m.app.Service<MatchDiceCheck>();
  // An empty optional means there was nothing to check, so a missing service is reported as a
  // failed check with -1 rolls instead.
  return check ? check->CheckDice() : std::optional<DiceCheck>(DiceCheck{false, -1});
}

TEST(ServerDice, TheMatchChecksEveryRollAgainstTheRevealedSeed) {
  const std::optional<DiceCheck> honest = PlayAndCheck();
  ASSERT_TRUE(honest);
  EXPECT_TRUE(honest->verified);
  EXPECT_EQ(honest->rolls, 8);

  struct Case {
    const char* what;
    std::function<void(json&, json&)> tamper;
  };
  const Case cases[] = {
      {"one roll shown that the seed does not give", [](json& result, json&) {
         // Any other face becomes a six and a six becomes a five, so the number is still a
         // possible face but is certain to differ.
         if (result["rollIndex"] == 5) result["diceNumber"] = result["diceNumber"] == 6 ? 5 : 6;
       }},
      {"the same false roll in the reveal", [](json& result, json& reveal) {
         // Here the roll shown and the roll revealed agree on the false face, so only deriving the
         // face from the seed again can expose it.
         if (result["rollIndex"] != 5) return;
         result["diceNumber"] = result["diceNumber"] == 6 ? 5 : 6;
         reveal["diceRolls"][5]["diceNumber"] = result["diceNumber"];
       }},
      {"no seed revealed", [](json&, json& reveal) { reveal.erase("diceSeed"); }},
      {"another hash with the reveal", [](json&, json& reveal) { reveal["diceHash"] = std::string(64, '0'); }},
      {"a roll left out of the reveal", [](json& result, json& reveal) {
         // Guarded because eight calls would each remove an entry: starting from eight rolls, the
         // sixth call would find three left and erase(3) would throw.
         if (result["rollIndex"] == 0) reveal["diceRolls"].erase(3);
       }},
      {"an unreadable roll in the reveal", [](json&, json& reveal) { reveal["diceRolls"][2]["diceNumber"] = "six"; }},
  };
  for (const Case& c : cases) {
    const std::optional<DiceCheck> check = PlayAndCheck(c.tamper);
    ASSERT_TRUE(check) << c.what;
    EXPECT_FALSE(check->verified) << c.what;
  }
}

// A server that keeps its hash back until the end could pick the seed to suit the rolls it sent.
TEST(ServerDice, AHashThatFirstComesWithTheSeedProvesNothing) {
  OnlineMatchFixture m(GameMode::ONLINE, 4, true);
  ServerSideDice server;
  // This table carries no hash; server dice come from the fixture's setting, and the hash first
  // appears in Final.
  m.Start(OnlineMatchFixture::Table("me"));
  for (const char* user : {"me", "p4"}) {
    m.manager->OnDiceResultFound(OnlineMatchFixture::Event(server.Roll(user)));
    m.app.RunFor(0.3);
  }
  m.manager->OnPlayerDataFound(OnlineMatchFixture::Event(server.Final("p4")));
  m.app.RunFor(0.1);
  const std::optional<DiceCheck> check = m.app.Service<MatchDiceCheck>()->CheckDice();
  ASSERT_TRUE(check);
  EXPECT_FALSE(check->verified);
}

TEST(ServerDice, NothingIsCheckedWhenTheDevicesRoll) {
  OnlineMatchFixture m;
  m.Start();
  m.manager->OnDiceResultFound(OnlineMatchFixture::Event({{"userId", "p2"}, {"diceNumber", 3}}));
  m.app.RunFor(0.3);
  const MatchDiceCheck* check = m.app.Service<MatchDiceCheck>();
  ASSERT_NE(check, nullptr);
  // Empty rather than unverified: without server dice there is no verdict to give.
  EXPECT_FALSE(check->CheckDice());
}

}  // namespace
}  // namespace ludo
