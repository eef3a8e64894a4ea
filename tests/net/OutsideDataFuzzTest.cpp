#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/MatchEventData.h"
#include "net/EventArguments.h"
#include "net/ServerAnswer.h"
#include "realtime/PrivateRoomRecords.h"
#include "state/GlobalGameManager.h"
#include "state/PlayerRecordFiller.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

using nlohmann::json;

// Recorded good answers and events, the seeds of the generated bad ones.
const char* const LOGIN = R"({"status":1,"message":"ok","result":{"userId":"7","name":"Asha","mainWallet":"20.00",
  "winWallet":"5","kycStatus":"Verified","lastSpinDate":"2023-01-05 10:20:30.000","referredAmt":"3","totalWin":4,
  "availableBalance":"25.00","userProfile":"http://p/7.png"}})";
const char* const PLAYERS = R"([[{"userId":"7","userName":"Asha","status":"Active","totalLifes":3,"Score":"10",
  "isOneKill":1,"isturn":true,"isWin":false,"isStart":true,"tableId":"T1",
  "fourToken":[{"tokenIndex":0,"position":5},{"tokenIndex":1,"position":0}]}]])";
const char* const PENDING = R"([[{"tableId":12,"roomId":"3","matchPlayers":4,"players":[{"userName":"A","userId":7}],
  "players1":[{"userName":"B","userId":"8","socketId":"s8"}]}]])";

// Values a hostile or broken server sends in place of a member.
json Hostile(std::mt19937& random) {
  static const std::vector<json> values = {nullptr, "", " 5", "+5", "0x10", "inf", "-", 1e308, -1e308,
                                            18446744073709551615ULL, -9223372036854775807LL, true, json::array(),
                                            json::object(), std::string(5000, '9'), "\xff\xfe", 0.5, -1};
  if (random() % 8 == 0) return json::array({Hostile(random), Hostile(random)});
  return values[random() % values.size()];
}

// Replaces members and elements at random, anywhere in the tree.
void Mutate(json& value, std::mt19937& random) {
  if (value.is_object()) {
    for (auto& [key, member] : value.items()) {
      if (random() % 4 == 0) {
        member = Hostile(random);
      } else {
        Mutate(member, random);
      }
    }
  } else if (value.is_array()) {
    for (json& element : value) Mutate(element, random);
    if (random() % 6 == 0) value.push_back(Hostile(random));
  }
}

// Each mutated text goes through every reader that meets such data; a reader that crashes, reads
// out of bounds or overflows fails under the sanitizers, and each keeps its stated fallbacks.
TEST(OutsideDataFuzz, GeneratedBadAnswersAndEventsNeverBreakTheReaders) {
  TestApp app;
  GlobalGameManager& game = GlobalGameManager::Create(app.world);
  app.RunFrame();
  std::mt19937 random(20240613);
  const json seeds[] = {json::parse(LOGIN), json::parse(PLAYERS), json::parse(PENDING)};
  for (int round = 0; round < 400; ++round) {
    json mutated = seeds[round % 3];
    Mutate(mutated, random);
    std::string text = mutated.dump(-1, ' ', false, json::error_handler_t::replace);
    if (round % 7 == 0) text.resize(random() % (text.size() + 1));  // a cut-off answer

    const ServerAnswer answer(text);
    PlayerPersonalDetails user;
    float referral = 0;
    for (const AccountAnswerKind kind : {AccountAnswerKind::SignUp, AccountAnswerKind::LoginRefresh,
                                         AccountAnswerKind::DeviceUpdate, AccountAnswerKind::BalanceRefresh})
      (void)PlayerRecordFiller::Fill(user, answer.Result(), kind, game, referral);
    EXPECT_FALSE(user.mainWallet.empty()) << text;
    EXPECT_FALSE(user.coins.empty()) << text;

    if (const auto players = MatchEventData::ReadPlayerObjects(text)) {
      for (const ServerPlayerEntry& entry : *players) {
        EXPECT_LE(entry.totalLifes.value_or(0), MatchEventData::MAX_LIFES) << text;
        EXPECT_LE(entry.fourToken ? entry.fourToken->size() : 0u, 4u) << text;
      }
    }
    (void)MatchEventData::ReadDiceResult(text);
    (void)MatchEventData::ReadTokenMove(text);
    (void)MatchEventData::ReadNumber(text);
    (void)ReadPendingMatches(text);
    (void)ReadJoinRequest(text);
  }
}

}  // namespace
}  // namespace ludo
