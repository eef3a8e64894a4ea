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

class PlayerRecordFillerTest : public ::testing::Test {
 protected:
  PlayerRecordFillerTest() : game(GlobalGameManager::Create(app.world)) { app.RunFrame(); }

  void Fill(const json& result, AccountAnswerKind kind) {
    PlayerRecordFiller::Fill(record, DataView(&result), kind, game, refferAmount);
  }

  TestApp app;
  GlobalGameManager& game;
  PlayerPersonalDetails record;
  float refferAmount = 0;
};

TEST_F(PlayerRecordFillerTest, MissingWinWalletIsZeroTextAndCoinsAreTheMainWalletAlone) {
  record.imageUrl = "http://avatars/me.png";
  record.userId = "7";
  Fill(json{{"mainWallet", "100"}, {"name", ""}, {"userId", ""}}, AccountAnswerKind::Login);
  EXPECT_EQ(record.mainWallet, "100");
  EXPECT_EQ(record.winWallet, "000");
  EXPECT_EQ(record.coins, "100");
  EXPECT_EQ(record.userName, "Guest") << "an empty name counts as absent";
  EXPECT_EQ(record.userId, "7") << "an answer without an id keeps the signed-in user";
  EXPECT_EQ(record.imageUrl, "http://avatars/me.png") << "no picture address keeps the one the user has";
}

TEST_F(PlayerRecordFillerTest, CoinsAreTheShortestFloatTextOfBothWallets) {
  Fill(json{{"mainWallet", "100"}, {"winWallet", 50.5}}, AccountAnswerKind::SignUp);
  EXPECT_EQ(record.coins, "150.5");
  Fill(json{{"mainWallet", "abc"}, {"winWallet", "000"}}, AccountAnswerKind::SignUp);
  EXPECT_EQ(record.coins, "0") << "a wallet that is not a number counts as 0";
}

TEST_F(PlayerRecordFillerTest, SpinDatesAreReadWithoutFractionsAndNeverSpunIsAFixedPastInstant) {
  using namespace std::chrono;
  const auto withFraction = PlayerRecordFiller::ParseSpinDate("2023-01-05 10:20:30.000");
  ASSERT_TRUE(withFraction.has_value());
  EXPECT_EQ(*withFraction, sys_days{year{2023} / January / 5} + hours{10} + minutes{20} + seconds{30});
  const auto never = PlayerRecordFiller::ParseSpinDate("0000-00-00 00:00:00");
  ASSERT_TRUE(never.has_value());
  EXPECT_EQ(*never, sys_days{year{2019} / May / 13} + hours{14} + minutes{45} + seconds{26} + milliseconds{74});

  Fill(json{{"lastSpinDate", "0000-00-00 00:00:00"}, {"referredAmt", "12.50"}}, AccountAnswerKind::Login);
  EXPECT_TRUE(game.spintimeset);
  EXPECT_EQ(game.lastSpinDatatime, *never);
  EXPECT_FLOAT_EQ(refferAmount, 12.5f);
}

TEST_F(PlayerRecordFillerTest, KycStatusCountsWheneverItIsThereAndNotForADeviceMove) {
  record.isKycApproved = true;
  Fill(json{{"kycStatus", ""}}, AccountAnswerKind::SignUp);
  EXPECT_FALSE(record.isKycApproved);
  Fill(json{{"kycStatus", "Verified"}}, AccountAnswerKind::DeviceUpdate);
  EXPECT_FALSE(record.isKycApproved) << "the device-move answer's KYC member is not read";
  Fill(json{{"kycStatus", "Verified"}}, AccountAnswerKind::BalanceRefresh);
  EXPECT_TRUE(record.isKycApproved);
}

// One answer with every member, filled in by each kind: what each kind takes of it.
TEST_F(PlayerRecordFillerTest, EachKindReadsItsOwnMembersOfTheSameAnswer) {
  const json full = {{"userId", "9"},          {"name", "Asha"},       {"mainWallet", "20"},
                     {"winWallet", "5"},       {"userProfile", "http://p/9.png"},
                     {"lastSpinDate", "2023-01-05 10:20:30"}, {"referredAmt", "3"},
                     {"totalWin", 4},          {"totalLoss", "2"},      {"availableBalance", "24.00"}};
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
    game.spintimeset = false;
    Fill(full, c.kind);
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
  Fill(json{{"mainWallet", "1"}}, AccountAnswerKind::BalanceRefresh);
  EXPECT_EQ(record.coins, "0") << "a balance refresh without the total balance says 0";
}

}  // namespace
}  // namespace ludo
