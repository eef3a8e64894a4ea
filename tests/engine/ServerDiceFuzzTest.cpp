#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/DiceVerifier.h"
#include "engine/MatchEventData.h"
#include "engine/ServerDiceRecord.h"
#include "host/Digest.h"
#include "runtime/Node.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

using json = nlohmann::json;

// A recorded good match under server dice at table "9": its start, the rolls it showed, and the
// reveal that names the winner.
struct RecordedMatch {
  json start;
  std::vector<json> results;
  json final;

  RecordedMatch() {
    const std::string seed(32, '\x07');
    const json hash = Digest::Hex(Digest::Sha256(seed));
    json entry = {{"userId", "me"}, {"status", "Active"}, {"isStart", true}, {"tableId", "9"}, {"diceHash", hash}};
    start = json::array({entry, {{"userId", "-1"}, {"status", "Active"}, {"isBot", true}}});
    json rolls = json::array();
    std::map<std::string, int> last;
    for (int i = 0; i < 12; ++i) {
      const std::string user = i % 2 == 0 ? "me" : "-1";
      const int face = DiceVerifier::Face(seed, "9", i, last[user] == 6);
      last[user] = face;
      rolls.push_back({{"rollIndex", i}, {"userId", user}, {"diceNumber", face}});
      results.push_back(rolls.back());
    }
    final = start;
    final[1]["isWin"] = true;
    std::string hex;
    for (int i = 0; i < 32; ++i) hex += "07";
    final[0]["diceSeed"] = hex;
    final[0]["diceRolls"] = rolls;
  }
};

std::string Event(const json& argument) { return json::array({argument}).dump(); }

// Replaces one member or element somewhere in `value` by a value of another kind, or removes it.
void Mutate(json& value, std::mt19937& random) {
  const std::vector<json> replacements = {nullptr, true, -1, 1e308, 4.5, "", std::string(5000, '9'), json::array(),
                                          json::object(), "07", json::array({1, 2, 3})};
  json* target = &value;
  for (int depth = 0; depth < 6 && (target->is_object() || target->is_array()) && !target->empty(); ++depth) {
    if (random() % 3 == 0) break;
    const std::size_t pick = random() % target->size();
    if (target->is_array()) {
      target = &(*target)[pick];
    } else {
      auto it = target->begin();
      std::advance(it, static_cast<long>(pick));
      if (random() % 5 == 0) {
        target->erase(it);
        return;
      }
      target = &it.value();
    }
  }
  *target = replacements[random() % replacements.size()];
}

// Damaged reports and rolls never crash the record, and only the match as it was is verified.
TEST(ServerDiceFuzz, DamagedReportsNeverCrashAndNeverPassForTheTruth) {
  TestApp app;
  const RecordedMatch good;
  std::mt19937 random(20240601);
  constexpr int CASES = 1500;
  int verified = 0;
  for (int n = 0; n < CASES; ++n) {
    json start = good.start;
    std::vector<json> results = good.results;
    json final = good.final;
    const int where = static_cast<int>(random() % 3);
    if (where == 0) Mutate(start, random);
    if (where == 1) Mutate(results[random() % results.size()], random);
    if (where == 2) Mutate(final, random);
    Node& holder = app.world.SceneRoot().AddChild("Dice" + std::to_string(n));
    ServerDiceRecord& record = holder.Add<ServerDiceRecord>();
    record.OnPlayerData(Event(start));
    for (const json& result : results)
      if (std::optional<ServerDiceResult> roll = MatchEventData::ReadDiceResult(Event(result))) record.OnDiceResult(*roll);
    record.OnPlayerData(Event(final));
    const std::optional<DiceCheck> check = record.CheckDice();
    if (check && check->verified) {
      ++verified;
      // Only damage the proof does not rest on (another player's entry, a member nobody reads, a
      // roll report the client then never showed) leaves a match that passes.
      const DiceEvidence& e = record.Evidence();
      EXPECT_EQ(check->rolls, 12) << n;
      EXPECT_EQ(e.committedHash, good.start[0]["diceHash"].get<std::string>()) << n;
      EXPECT_EQ(e.seedHex, good.final[0]["diceSeed"].get<std::string>()) << n;
      for (const HeardRoll& heard : e.heard) {
        ASSERT_TRUE(heard.rollIndex) << n;
        const json& truth = good.results[static_cast<std::size_t>(*heard.rollIndex)];
        EXPECT_EQ(heard.userId, truth["userId"].get<std::string>()) << n;
        EXPECT_EQ(heard.diceNumber, truth["diceNumber"].get<int>()) << n;
      }
    }
    holder.Destroy();
    app.RunFrame();
  }
  std::printf("%d of %d damaged matches still verified\n", verified, CASES);
  EXPECT_GT(verified, 0);
  EXPECT_LT(verified, CASES);
}

}  // namespace
}  // namespace ludo
