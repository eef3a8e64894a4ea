/*
 * Checks how PlayerRecordFiller copies a server's account answer into the player's record. Fill
 * gets the JSON through a DataView plus the kind of answer, which decides the members it reads. It
 * writes to three places: the record, the spin time in GlobalGameManager and the referral amount.
 * An answer with a bad user id or bad money must return false and leave the record and the
 * referral amount as they were. A badly formed social id or mobile number is merely skipped, and
 * the rest is still taken.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "net/DataView.h"
#include "state/GlobalGameManager.h"
#include "state/PlayerRecordFiller.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

using nlohmann::json;

// app must be declared before game, because game is created from app.world. The fixture holds just
// a reference to the manager, and one frame runs before each test body.
class PlayerRecordFillerTest : public ::testing::Test {
 protected:
  PlayerRecordFillerTest() : game(GlobalGameManager::Create(app.world)) { app.RunFrame(); }

  // The DataView is given the address of the JSON, so the JSON must live for the whole call. A
  // temporary passed by a test does, since it lasts until the end of the calling expression.
  // refferAmount is handed over to be written to.
  bool Fill(const json& result, AccountAnswerKind kind) {
    return PlayerRecordFiller::Fill(record, DataView(&result), kind, game, refferAmount);
  }

  TestApp app;
  GlobalGameManager& game;
  PlayerPersonalDetails record;
  float refferAmount = 0;
};

TEST_F(PlayerRecordFillerTest, MissingWinWalletIsZeroTextAndCoinsAreTheMainWalletAlone) {
  // Set beforehand so the test can tell "kept" from "reset": the answer below has no picture
  // member.
  record.imageUrl = "http://avatars/me.png";
  record.userId = "7";
  ASSERT_TRUE(Fill(json{{"mainWallet", "100"}, {"name", ""}, {"userId", "7"}}, AccountAnswerKind::Login));
  EXPECT_EQ(record.mainWallet, "100");
  EXPECT_EQ(record.winWallet, "000");
  EXPECT_EQ(record.coins, "100");
  EXPECT_EQ(record.userName, "Guest") << "an empty name counts as absent";
  EXPECT_EQ(record.imageUrl, "http://avatars/me.png") << "no picture address keeps the one the user has";
}

// One wallet comes as text and the other as a number, and both must add up: 100 + 50.5 gives
// "150.5" with no padding zeros. The second sum has nine digits, where default stream formatting
// would switch to 5e+08.
TEST_F(PlayerRecordFillerTest, CoinsAreTheShortestPlainTextOfBothWallets) {
  ASSERT_TRUE(Fill(json{{"userId", "7"}, {"mainWallet", "100"}, {"winWallet", 50.5}}, AccountAnswerKind::SignUp));
  EXPECT_EQ(record.coins, "150.5");
  ASSERT_TRUE(Fill(json{{"userId", "7"}, {"mainWallet", "100000000"}, {"winWallet", "400000000"}},
                   AccountAnswerKind::SignUp));
  EXPECT_EQ(record.coins, "500000000") << "a plain number, never an exponent";
}

// An answer that cannot be this user's record, or whose money is not money, fills nothing: no
// empty user id, no wallets reset to "000", no negative or astronomical balance.
TEST_F(PlayerRecordFillerTest, AnAnswerThatCannotFillTheRecordLeavesItExactlyAsItWas) {
  // A complete, acceptable answer. Each case below changes or removes one member of it or replaces
  // it altogether, so a refusal can be traced to that single difference.
  const json good = {{"userId", "7"}, {"mainWallet", "20.00"}, {"winWallet", "5"}, {"referredAmt", "3"},
                     {"availableBalance", "25.00"}, {"socialId", "Guest1234567"}, {"mobile", "9876543210"}};
  // Works on a copy, so one case cannot affect the next. The same holds for the lambda that
  // removes a member.
  const auto with = [&good](const char* key, json value) {
    json changed = good;
    changed[key] = std::move(value);
    return changed;
  };
  const auto without = [&good](const char* key) {
    json changed = good;
    changed.erase(key);
    return changed;
  };
  // LoginRefresh is the default kind. The total balance case has to name BalanceRefresh, because
  // that is the kind whose coins come from availableBalance.
  struct Case {
    const char* what;
    json result;
    AccountAnswerKind kind = AccountAnswerKind::LoginRefresh;
  };
  // The list holding the good answer shows that Fill does not look inside an array. The user id
  // may be text or a number but has to be whole and not negative, and the huge one has 1 << 20 =
  // 1048576 digits. "1000000000" is refused as a wallet while 400000000 passes in the test above.
  // Two decimals pass, as in "20.00", but "1.005" has three.
  const Case cases[] = {
      {"no result", nullptr},
      {"a list", json::array({good})},
      {"a text", "ok"},
      {"an empty result", json::object()},
      {"no user id", without("userId")},
      {"an empty user id", with("userId", "")},
      {"a user id of letters", with("userId", "abc")},
      {"a negative user id", with("userId", -5)},
      {"a fractional user id", with("userId", 7.5)},
      {"a huge user id", with("userId", std::string(1 << 20, '7'))},
      {"a user id with a control character", with("userId", "7\n")},
      {"a negative wallet", with("mainWallet", "-5.00")},
      {"an astronomical wallet", with("mainWallet", 1e308)},
      {"an exponent", with("winWallet", "1e308")},
      {"not a number", with("winWallet", "NaN")},
      {"past the maximum", with("mainWallet", "1000000000")},
      {"three decimals", with("mainWallet", "1.005")},
      {"a wallet of the wrong type", with("winWallet", true)},
      {"a negative referral", with("referredAmt", "-3"), AccountAnswerKind::Login},
      {"a negative total balance", with("availableBalance", "-1"), AccountAnswerKind::BalanceRefresh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every field is set again for each case, to values that differ from those in the good answer.
    // If Fill wrote a field before finding the fault, the comparison below would show it.
    record = PlayerPersonalDetails{};
    record.userId = "42";
    record.mainWallet = "10.00";
    record.winWallet = "2.00";
    record.coins = "12";
    record.socialId = "stored-social";
    record.mobileNo = "9000000001";
    refferAmount = 0;
    EXPECT_FALSE(Fill(c.result, c.kind));
    EXPECT_EQ(record.userId, "42");
    EXPECT_EQ(record.mainWallet, "10.00");
    EXPECT_EQ(record.winWallet, "2.00");
    EXPECT_EQ(record.coins, "12");
    EXPECT_EQ(record.socialId, "stored-social");
    EXPECT_EQ(record.mobileNo, "9000000001");
    // The referral amount lies outside the record, so it needs its own check: it must not change
    // on a refused answer either.
    EXPECT_FLOAT_EQ(refferAmount, 0);
  }
  // The counterpart of the loop: if the unchanged answer failed as well, the refusals above would
  // prove nothing. Coins are 20.00 + 5, written "25" without decimals.
  EXPECT_TRUE(Fill(good, AccountAnswerKind::LoginRefresh)) << "the good answer itself fills the record";
  EXPECT_EQ(record.userId, "7");
  EXPECT_EQ(record.coins, "25");
}

// The ids a user signs in with are replaced only by well-formed ones; the rest of the answer counts.
TEST_F(PlayerRecordFillerTest, OnlyWellFormedIdentitiesReplaceTheStoredOnes) {
  // key names the JSON member to set and also selects the record field to compare.
  struct Case {
    const char* what;
    const char* key;
    json value;
    const char* expected;  // nullptr: the stored one stays
  };
  // The form of the value counts, not just its content. A mobile is ten ASCII digits in a text:
  // the JSON number 9123456789 has ten digits but is refused, and "+912345678" has ten characters
  // but one is a sign. A social id must be text as well, so the number 123456 is refused although
  // ids made of digits pass.
  const Case cases[] = {
      {"a provider id", "socialId", "104857600123456789012", "104857600123456789012"},
      {"a guest id", "socialId", "Guest123456789", "Guest123456789"},
      {"an address", "socialId", "guest.1@mail.example", "guest.1@mail.example"},
      {"a number", "socialId", 123456, nullptr},
      {"a megabyte", "socialId", std::string(1 << 20, 'a'), nullptr},
      {"a control character", "socialId", "Guest\x01", nullptr},
      {"a blank", "socialId", "Guest 1", nullptr},
      {"odd Unicode", "socialId", "Gu\xE2\x80\xAEst", nullptr},
      {"an object", "socialId", json::object({{"id", "1"}}), nullptr},
      {"ten digits", "mobile", "9123456789", "9123456789"},
      {"nine digits", "mobile", "912345678", nullptr},
      {"eleven digits", "mobile", "91234567890", nullptr},
      {"a mobile as a number", "mobile", 9123456789LL, nullptr},
      {"Unicode digits", "mobile", "\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5\xD9\xA6\xD9\xA7\xD9\xA8\xD9\xA9\xD9\xA0",
       nullptr},
      {"a signed mobile", "mobile", "+912345678", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record = PlayerPersonalDetails{};
    record.socialId = "stored-social";
    record.mobileNo = "9000000001";
    // Each answer has a valid user id and a new name beside the tested member, so the name check
    // below shows that the rest of the answer was used.
    json result = {{"userId", "7"}, {"name", "Asha"}, {c.key, c.value}};
    // Unlike a bad user id or wallet, a bad social id or mobile must not make Fill return false.
    ASSERT_TRUE(Fill(result, AccountAnswerKind::LoginRefresh));
    const std::string& field = std::string(c.key) == "mobile" ? record.mobileNo : record.socialId;
    const std::string stored = std::string(c.key) == "mobile" ? "9000000001" : "stored-social";
    // With a null expected value the stored text is compared instead, so no string is ever built
    // from a null pointer.
    EXPECT_EQ(field, c.expected ? c.expected : stored);
    EXPECT_EQ(record.userName, "Asha");
  }
}

TEST_F(PlayerRecordFillerTest, SpinDatesAreReadWithoutFractionsAndNeverSpunIsAFixedPastInstant) {
  using namespace std::chrono;
  // A trailing fraction after the seconds must not make the date unreadable.
  const auto withFraction = PlayerRecordFiller::ParseSpinDate("2023-01-05 10:20:30.000");
  ASSERT_TRUE(withFraction.has_value());
  EXPECT_EQ(*withFraction, sys_days{year{2023} / January / 5} + hours{10} + minutes{20} + seconds{30});
  // All zeros is not a calendar date, but it is the answer for a player who has not spun yet. It
  // has to give a value, and the same one on each call, including its 74 milliseconds, rather than
  // count as a parse failure.
  const auto never = PlayerRecordFiller::ParseSpinDate("0000-00-00 00:00:00");
  ASSERT_TRUE(never.has_value());
  EXPECT_EQ(*never, sys_days{year{2019} / May / 13} + hours{14} + minutes{45} + seconds{26} + milliseconds{74});

  // The same date through Fill: the time goes to the game manager, together with the flag that it
  // is set, and the referral text "12.50" arrives as the number 12.5.
  ASSERT_TRUE(Fill(json{{"userId", "7"}, {"lastSpinDate", "0000-00-00 00:00:00"}, {"referredAmt", "12.50"}},
                   AccountAnswerKind::Login));
  EXPECT_TRUE(game.spintimeset);
  EXPECT_EQ(game.lastSpinDatatime, *never);
  EXPECT_FLOAT_EQ(refferAmount, 12.5f);
}

// The three steps build on each other. The record starts approved, an empty status takes that
// away, "Verified" in a device move leaves it false, and the same text in a balance refresh sets
// it to true.
TEST_F(PlayerRecordFillerTest, KycStatusCountsWheneverItIsThereAndNotForADeviceMove) {
  record.isKycApproved = true;
  ASSERT_TRUE(Fill(json{{"userId", "7"}, {"kycStatus", ""}}, AccountAnswerKind::SignUp));
  EXPECT_FALSE(record.isKycApproved);
  ASSERT_TRUE(Fill(json{{"userId", "7"}, {"kycStatus", "Verified"}}, AccountAnswerKind::DeviceUpdate));
  EXPECT_FALSE(record.isKycApproved) << "the device-move answer's KYC member is not read";
  ASSERT_TRUE(Fill(json{{"userId", "7"}, {"kycStatus", "Verified"}}, AccountAnswerKind::BalanceRefresh));
  EXPECT_TRUE(record.isKycApproved);
}

// One answer with every member, filled in by each kind: what each kind takes of it.
TEST_F(PlayerRecordFillerTest, EachKindReadsItsOwnMembersOfTheSameAnswer) {
  // The wallets add up to 25 while availableBalance is 24.00, so the coins reveal which source a
  // kind used. The totals come once as a number and once as text, and both forms must be read.
  const json full = {{"userId", "9"},          {"name", "Asha"},       {"mainWallet", "20"},
                     {"winWallet", "5"},       {"userProfile", "http://p/9.png"},
                     {"lastSpinDate", "2023-01-05 10:20:30"}, {"referredAmt", "3"},
                     {"totalWin", 4},          {"totalLoss", "2"},      {"availableBalance", "24.00"}};
  // The flags say whether the picture, spin time, referral amount and win/loss totals are taken
  // from the answer.
  struct Case {
    AccountAnswerKind kind;
    const char* name;
    bool picture, spin, referral, totals;
    const char* coins;
  };
  const Case cases[] = {
      {AccountAnswerKind::SignUp, "sign-up", true, false, false, false, "25"},
      {AccountAnswerKind::Login, "login", true, true, true, false, "25"},
      {AccountAnswerKind::LoginRefresh, "login refresh", true, true, true, true, "25"},
      {AccountAnswerKind::DeviceUpdate, "device move", true, false, true, false, "25"},
      {AccountAnswerKind::BalanceRefresh, "balance refresh", false, false, false, false, "24.00"},
  };
  for (const Case& c : cases) {
    record = PlayerPersonalDetails{};
    record.imageUrl = "kept";
    refferAmount = 0;
    // The manager is shared by all rounds of the loop. Without this reset, the flag set by the
    // login round would still be true when the device move is checked.
    game.spintimeset = false;
    ASSERT_TRUE(Fill(full, c.kind)) << c.name;
    EXPECT_EQ(record.userId, "9") << c.name;
    EXPECT_EQ(record.userName, "Asha") << c.name;
    EXPECT_EQ(record.mainWallet, "20") << c.name;
    EXPECT_EQ(record.coins, c.coins) << c.name;
    EXPECT_EQ(record.imageUrl, c.picture ? "http://p/9.png" : "kept") << c.name;
    EXPECT_EQ(game.spintimeset, c.spin) << c.name;
    EXPECT_FLOAT_EQ(refferAmount, c.referral ? 3.0f : 0.0f) << c.name;
    EXPECT_EQ(record.totalWin, c.totals ? 4 : 0) << c.name;
    EXPECT_EQ(record.totalLoss, c.totals ? 2 : 0) << c.name;
  }
  // The last round left the coins at "24.00", so "0" shows that a missing total overwrites the old
  // figure instead of keeping it or adding up the wallets.
  ASSERT_TRUE(Fill(json{{"userId", "9"}, {"mainWallet", "1"}}, AccountAnswerKind::BalanceRefresh));
  EXPECT_EQ(record.coins, "0") << "a balance refresh without the total balance says 0";
}

}  // namespace
}  // namespace ludo
