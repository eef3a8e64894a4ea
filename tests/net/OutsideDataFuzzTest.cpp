#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "account/RegistrationManager.h"
#include "app/GameParts.h"
#include "engine/MatchEventData.h"
#include "menu/MainMenuController.h"
#include "net/DataRules.h"
#include "net/EventArguments.h"
#include "net/ServerAnswer.h"
#include "realtime/PrivateRoomRecords.h"
#include "realtime/SocketFixture.h"
#include "state/GlobalGameManager.h"
#include "state/PlayerPrefsData.h"
#include "state/PlayerRecordFiller.h"
#include "support/GuestUser.h"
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

// The account answers as the devserver writes them: sign-up, login (also the menu's refresh) and
// the move to this device, for the user the store holds.
const char* const SIGN_UP = R"({"success":1,"message":"OTP is sent on your mobile number, Please verify OTP",
  "result":{"userId":"7","kycStatus":"Pending","name":"Asha","emailId":"","socialId":"Guest123456789",
  "mobile":"9876543210","referalCode":"9876543210","userProfile":"","mainWallet":"20.00","winWallet":"5.00"}})";
const char* const LOGIN_REFRESH = R"({"status":1,"message":"Login successfully","result":{"userId":"7",
  "kycStatus":"Pending","name":"Asha","emailId":"","socialId":"Guest123456789","mobile":"9876543210",
  "referalCode":"9876543210","userProfile":"","mainWallet":"20.00","winWallet":"5.00",
  "lastSpinDate":"0000-00-00 00:00:00","referredAmt":"0.00","totalWin":4,"totalLoss":2,"availableBalance":"25.00"}})";
const char* const DEVICE_MOVE = R"({"status":1,"message":"Device Id updated successfully","result":{"userId":"7",
  "name":"Asha","emailId":"","socialId":"Guest123456789","mobile":"9876543210","referalCode":"9876543210",
  "userProfile":"","mainWallet":"20.00","winWallet":"5.00","referredAmt":"0.00"}})";

// Good arguments of the game server's events; an event without its own gets a generic object.
const std::map<std::string, std::string> GOOD_EVENTS = {
    {"playerObject", PLAYERS},
    {"singlePlayerObj", R"([{"userId":"42","userName":"Asha","status":"Active","totalLifes":3,"tableId":"77"}])"},
    {"startRoundWaiting", "[10]"},
    {"rollDiceTimer", "[12]"},
    {"diceResult", R"([{"userId":"42","diceNumber":6}])"},
    {"moveTokenResult", R"([{"userId":"42","tokenIndex":1,"diceNum":6}])"},
    {"sendMessage", R"([{"userId":"8","message":"hi","userName":"B"}])"},
    {"getPendingMatches", PENDING},
    {"receiveJoinRequest", R"([{"tableId":12,"userId":"8","userName":"B","socketId":"s8"}])"},
    {"entryRefund", R"([{"tableId":"77","refund":"10.00","mainWallet":"110.00","winWallet":"5.50","message":"ok"}])"},
    {"joinRefused", R"([{"event":"joinRoom","reason":"full","message":"Room is full"}])"},
    {"sessionMessage", R"(["Success"])"},
    {"onlinePlayerCount", "[12]"},
};
const char* const GENERIC_EVENT = R"([{"userId":"42","tableId":"77","roomId":"4p-10","message":"ok","status":"Yes"}])";

// Values a hostile or broken server sends in place of a member.
json Hostile(std::mt19937& random) {
  static const std::vector<json> values = {nullptr, "", " 5", "+5", "0x10", "inf", "-", 1e308, -1e308,
                                            18446744073709551615ULL, -9223372036854775807LL, true, json::array(),
                                            json::object(), std::string(5000, '9'), "\xff\xfe", 0.5, -1,
                                            "-5.00", "1e308", "NaN", "1000000000", std::string(1 << 16, 'x'),
                                            "\xE2\x80\xAEGuest", "Guest\x01", "9876 43210"};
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

// One mutated text of a seed: members replaced anywhere, sometimes cut off.
std::string MutatedText(const json& seed, std::mt19937& random, int round) {
  json mutated = seed;
  Mutate(mutated, random);
  std::string text = mutated.dump(-1, ' ', false, json::error_handler_t::replace);
  if (round % 7 == 0) text.resize(random() % (text.size() + 1));
  return text;
}

// A balance is money: a wallet an amount text (or the "000" of none), the total a plain
// non-negative number no larger than both wallets can be.
void ExpectMoney(const PlayerPersonalDetails& user, const std::string& text) {
  EXPECT_TRUE(DataRules::IsAmountText(user.mainWallet)) << user.mainWallet << " after " << text.substr(0, 300);
  EXPECT_TRUE(DataRules::IsAmountText(user.winWallet)) << user.winWallet << " after " << text.substr(0, 300);
  const std::optional<double> coins = DataRules::NumberOfText(user.coins);
  EXPECT_TRUE(coins && *coins >= 0 && *coins <= 2e9 && user.coins.find_first_of("eE") == std::string::npos)
      << user.coins << " after " << text.substr(0, 300);
}

// An identity changes only to the well-formed value the answer itself carried for it.
void ExpectIdentityKept(const std::string& before, const std::string& after, DataView member,
                        bool (*wellFormed)(std::string_view), const std::string& text) {
  if (after == before) return;
  EXPECT_TRUE(wellFormed(after) && member.Id() == after) << "'" << before << "' became '" << after.substr(0, 40)
                                                           << "' after " << text.substr(0, 300);
}

void ExpectStoredIdentityKept(const PlayerPersonalDetails& before, const PlayerPersonalDetails& after,
                              const std::string& text) {
  const ServerAnswer answer(text);
  ExpectIdentityKept(before.userId, after.userId, answer.Result()["userId"], DataRules::IsUserId, text);
  ExpectIdentityKept(before.socialId, after.socialId, answer.Result()["socialId"], DataRules::IsSocialId, text);
  ExpectIdentityKept(before.mobileNo, after.mobileNo, answer.Result()["mobile"], DataRules::IsMobileNumber, text);
}

// The account answers' real handlers: the menu's login refresh and its device move, and the
// sign-up, sign-in and device-move answers of the registration screen, on a started game whose
// preference store holds a guest. After each generated answer the stored user keeps its ids and
// holds only money.
TEST(OutsideDataFuzz, GeneratedBadAccountAnswersNeverChangeTheStoredIdentityOrMoney) {
  TestApp app;
  const PlayerPersonalDetails guest = GuestUser();
  PlayerPrefsData(app.store, app.credentials).SavePlayerPersonalDetails(guest);
  for (const char* path : {"/getMaintainance", "/getGameVersion", "/getplayerProgress", "/getSettings", "/login"})
    app.http.AnswerAfter(path, 0, 200, R"({"status":1,"success":1,"result":[]})");
  RegisterGameParts(app.registry, app.resources, app.templates);
  StartGame(app.world);
  app.RunFor(3);
  MainMenuController* menu = app.Service<MainMenuController>();
  GlobalGameManager* game = app.Service<GlobalGameManager>();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(game, nullptr);

  enum class Handler { MenuRefresh, MenuDeviceMove, SignUp, SignIn, SignInDeviceMove };
  struct Target {
    Handler handler;
    const char* seed;
  };
  const Target targets[] = {{Handler::MenuRefresh, LOGIN_REFRESH}, {Handler::MenuDeviceMove, DEVICE_MOVE},
                            {Handler::SignUp, SIGN_UP},             {Handler::SignIn, LOGIN_REFRESH},
                            {Handler::SignInDeviceMove, DEVICE_MOVE}};
  std::mt19937 random(20240614);
  for (int round = 0; round < 250; ++round) {
    const Target& target = targets[round % std::size(targets)];
    const std::string text = MutatedText(json::parse(target.seed), random, round);
    // Each round starts from the stored guest, so that an id taken by an earlier round is no excuse.
    game->SetPlayerPersonalDetails(guest);
    const PlayerPersonalDetails before = game->playerPersonalDetails;
    if (target.handler == Handler::MenuRefresh || target.handler == Handler::MenuDeviceMove) {
      menu->OnServerResponseFound(
          target.handler == Handler::MenuRefresh ? RequestType::Login : RequestType::UpdateDeviceId, text, true, "");
    } else {
      if (!app.Service<RegistrationManager>()) menu->ShowScreen(MainMenuScreens::Registration);
      app.RunFor(0.1);
      RegistrationManager* registration = app.Service<RegistrationManager>();
      ASSERT_NE(registration, nullptr);
      const RequestType type = target.handler == Handler::SignUp   ? RequestType::Registration
                               : target.handler == Handler::SignIn ? RequestType::Login
                                                                   : RequestType::UpdateDeviceId;
      registration->OnServerResponseFound(type, text, true, "");
    }
    app.RunFor(0.1);
    const PlayerPersonalDetails& now = game->playerPersonalDetails;
    ExpectStoredIdentityKept(before, now, text);
    ExpectMoney(now, text);
    const PrefsResult<PlayerPersonalDetails> stored = PlayerPrefsData(app.store, app.credentials).GetPlayerPersonalDetails();
    ASSERT_TRUE(stored.Ok()) << stored.error;
    ExpectStoredIdentityKept(before, stored.record, text);
    ExpectMoney(stored.record, text);
    EXPECT_FALSE(stored.record.userId.empty()) << text.substr(0, 300);
  }
}

// Every event the socket controller handles, fed generated arguments through the scripted socket:
// no crash, the user's ids untouched and the wallets still money.
TEST(OutsideDataFuzz, GeneratedBadEventsNeverBreakTheSocketHandlers) {
  std::vector<std::string> events;
  {
    SocketFixture probe;
    events = probe.Socket().HandledEvents();
  }
  ASSERT_FALSE(events.empty());
  std::mt19937 random(20240615);
  int round = 0;
  // Several fresh tables per event, since an event that ends the table (a refund, a refusal)
  // makes the ones after it moot.
  for (const std::string& event : events) {
    SCOPED_TRACE(event);
    const auto good = GOOD_EVENTS.find(event);
    const json seed = json::parse(good != GOOD_EVENTS.end() ? good->second : GENERIC_EVENT);
    for (int table = 0; table < 6; ++table) {
      SocketFixture f;
      f.ServerConnects();
      PlayerPersonalDetails& user = f.ui.game->playerPersonalDetails;
      user.socialId = "Guest123456789";
      user.mobileNo = "9876543210";
      user.mainWallet = "20.00";
      user.winWallet = "3.00";
      for (int i = 0; i < 4; ++i, ++round) {
        const std::string text = MutatedText(seed, random, round);
        f.Socket().Deliver(event, text);
        f.App().RunFor(SocketController::QUEUE_STEP_SECONDS + 0.05);
        EXPECT_EQ(user.userId, "42") << text.substr(0, 300);
        EXPECT_EQ(user.socialId, "Guest123456789") << text.substr(0, 300);
        EXPECT_EQ(user.mobileNo, "9876543210") << text.substr(0, 300);
        EXPECT_TRUE(DataRules::IsAmountText(user.mainWallet) && DataRules::IsAmountText(user.winWallet))
            << user.mainWallet << " / " << user.winWallet << " after " << text.substr(0, 300);
      }
    }
  }
}

}  // namespace
}  // namespace ludo
