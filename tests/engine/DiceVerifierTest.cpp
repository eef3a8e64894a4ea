#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/DiceVerifier.h"
#include "host/Digest.h"

namespace ludo {
namespace {

// A match of the game server's own dice: seed bytes 0, 1, ... 31 at table "42", users "7" and
// "-1" rolling in turn. Its faces came from the devserver's dice, so the client must agree with
// them face for face; roll 52 skips a byte of its stream, and three rolls follow their seat's six.
constexpr const char* SEED = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* HASH = "630dcd2966c4336691125448bbb25b4ff412a49c732db2c8abc1b8581bd710dd";
const std::vector<int> FACES = {3, 5, 3, 3, 1, 2, 3, 6, 4, 4, 6, 2, 5, 2, 5, 1, 1, 4, 1, 1, 5, 6, 1, 1, 4, 1, 6, 6,
                                3, 5, 6, 6, 4, 2, 3, 6, 5, 2, 1, 6, 2, 1, 6, 1, 3, 4, 2, 2, 2, 6, 3, 2, 6, 1, 4, 6};

DiceEvidence ServerMatch() {
  DiceEvidence evidence;
  evidence.tableId = "42";
  evidence.committedHash = HASH;
  evidence.seedHex = SEED;
  std::vector<RevealedRoll> rolls;
  for (std::size_t i = 0; i < FACES.size(); ++i) {
    const std::string user = i % 2 == 0 ? "7" : "-1";
    rolls.push_back({static_cast<int>(i), user, FACES[i]});
    evidence.heard.push_back({static_cast<int>(i), user, FACES[i]});
  }
  evidence.rolls = rolls;
  return evidence;
}

TEST(DiceVerifier, TheServersOwnRollsAreVerifiedFaceForFace) {
  const DiceVerdict verdict = DiceVerifier::Verify(ServerMatch());
  EXPECT_TRUE(verdict.verified) << verdict.problem;
  EXPECT_EQ(verdict.rolls, 56);
  // Rolls the client did not see (before it came back to the table) are checked all the same.
  DiceEvidence joinedLate = ServerMatch();
  joinedLate.heard.erase(joinedLate.heard.begin(), joinedLate.heard.begin() + 30);
  EXPECT_TRUE(DiceVerifier::Verify(joinedLate).verified);
  // Hexadecimal digits are the same number in either case.
  DiceEvidence capitals = ServerMatch();
  for (char& c : capitals.committedHash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(DiceVerifier::Verify(capitals).verified);
}

TEST(DiceVerifier, AnythingTheSeedDoesNotProveIsNotVerified) {
  struct Case {
    const char* what;
    std::function<void(DiceEvidence&)> change;
  };
  const Case cases[] = {
      {"no hash published", [](DiceEvidence& e) { e.committedHash.clear(); }},
      {"another hash published later", [](DiceEvidence& e) { e.commitmentChanged = true; }},
      {"the hash published only with the seed", [](DiceEvidence& e) { e.commitmentLate = true; }},
      {"no seed revealed", [](DiceEvidence& e) { e.seedHex.reset(); }},
      {"no rolls revealed", [](DiceEvidence& e) { e.rolls.reset(); }},
      {"unreadable rolls", [](DiceEvidence& e) { e.revealUnreadable = true; }},
      {"a seed that is not the committed one",
       [](DiceEvidence& e) { e.seedHex = "ff0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"; }},
      {"a seed of the wrong length", [](DiceEvidence& e) { e.seedHex = std::string(SEED).substr(2); }},
      {"a seed that is not hexadecimal", [](DiceEvidence& e) { e.seedHex = "zz" + std::string(SEED).substr(2); }},
      {"one face changed in the reveal", [](DiceEvidence& e) { (*e.rolls)[5].diceNumber = 6; }},
      {"one face changed in reveal and game alike", [](DiceEvidence& e) {
         (*e.rolls)[20].diceNumber = 6;
         e.heard[20].diceNumber = 6;
       }},
      {"a roll left out", [](DiceEvidence& e) { e.rolls->erase(e.rolls->begin() + 3); }},
      {"a roll numbered twice", [](DiceEvidence& e) { (*e.rolls)[4].rollIndex = 3; }},
      {"rolls of another table", [](DiceEvidence& e) { e.tableId = "43"; }},
      {"a roll shown with another face", [](DiceEvidence& e) { e.heard[9].diceNumber = 6; }},
      {"a roll shown for another player", [](DiceEvidence& e) { e.heard[9].userId = "7"; }},
      {"a roll shown without its number", [](DiceEvidence& e) { e.heard[9].rollIndex.reset(); }},
      {"a roll shown that was never revealed", [](DiceEvidence& e) { e.heard.push_back({56, "7", 3}); }},
      // The roll after user 7's six at 10 is drawn without a six; given to the other seat it is not.
      {"a roll moved to another seat", [](DiceEvidence& e) {
         (*e.rolls)[12].userId = "-1";
         e.heard[12].userId = "-1";
       }},
  };
  for (const Case& c : cases) {
    DiceEvidence evidence = ServerMatch();
    c.change(evidence);
    const DiceVerdict verdict = DiceVerifier::Verify(evidence);
    EXPECT_FALSE(verdict.verified) << c.what;
    EXPECT_FALSE(verdict.problem.empty()) << c.what;
  }
}

// 200 matches of four seats rolling 100 times each, every seed different: the faces follow the
// roll rule's rates (a six 6 times in 20, never right after the same seat's six) within 0.01.
TEST(DiceVerifier, TwoHundredMatchesRollSixesAtTheRuleRate) {
  constexpr int MATCHES = 200;
  constexpr int SEATS = 4;
  constexpr int ROLLS_PER_SEAT = 100;
  // The chance of a six at a seat's k-th roll follows from the chance at its roll before.
  double chance = 6.0 / 20;
  double expectedSixes = 0;
  for (int k = 0; k < ROLLS_PER_SEAT; ++k) {
    expectedSixes += chance;
    chance = 6.0 / 20 * (1 - chance);
  }
  const double expectedRate = expectedSixes / ROLLS_PER_SEAT;
  std::map<int, int> counts;
  int rolls = 0;
  for (int match = 0; match < MATCHES; ++match) {
    const Digest::Bytes seedBytes = Digest::Sha256("match " + std::to_string(match));
    const std::string seed(seedBytes.begin(), seedBytes.end());
    const std::string table = std::to_string(match + 1);
    std::vector<int> last(SEATS, 0);
    for (int i = 0; i < SEATS * ROLLS_PER_SEAT; ++i) {
      int& previous = last[static_cast<std::size_t>(i % SEATS)];
      const int face = DiceVerifier::Face(seed, table, i, previous == 6);
      ASSERT_GE(face, 1);
      ASSERT_LE(face, 6);
      ASSERT_FALSE(face == 6 && previous == 6) << "a six after the same seat's six";
      previous = face;
      ++counts[face];
      ++rolls;
    }
  }
  const double sixRate = counts[6] / static_cast<double>(rolls);
  std::printf("six rate %.4f over %d rolls, expected %.4f\n", sixRate, rolls, expectedRate);
  EXPECT_NEAR(sixRate, expectedRate, 0.01);
  for (int face = 1; face <= 5; ++face)
    EXPECT_NEAR(counts[face] / static_cast<double>(rolls), (1 - expectedRate) / 5, 0.01) << "face " << face;
}

}  // namespace
}  // namespace ludo
