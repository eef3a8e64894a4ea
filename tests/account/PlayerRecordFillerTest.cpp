/*
 * Checks how PlayerRecordFiller turns a server's JSON answer into the user record, and how
 * AccountAnswer reads the success flags and the reason of an answer. The filler tests pass the
 * record and the referral amount by reference to Fill and then read back what it wrote, there or
 * in the game manager's spin fields. Calls within one test share the same record, so a later
 * answer is laid over what an earlier one left.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "account/AccountAnswer.h"
#include "account/PlayerRecordFiller.h"
#include "state/GlobalGameManager.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

using nlohmann::json;

// app has to stay declared before game: members are initialised in declaration order, and game
// refers to a manager created in app's world.
class PlayerRecordFillerTest : public ::testing::Test {
 protected:
  PlayerRecordFillerTest() : game(GlobalGameManager::Create(app.world)) { app.RunFrame(); }

  TestApp app;
  GlobalGameManager& game;
  PlayerPersonalDetails record;
  float refferAmount = 0;
};

TEST_F(PlayerRecordFillerTest, MissingWinWalletIsZeroTextAndCoinsAreTheMainWalletAlone) {
  record.imageUrl = "http://avatars/me.png";
  PlayerRecordFiller::Fill(record, json{{"mainWallet", "100"}, {"name", ""}}, AccountAnswerKind::Login, game,
                           refferAmount);
  EXPECT_EQ(record.mainWallet, "100");
  EXPECT_EQ(record.winWallet, "000");
  EXPECT_EQ(record.coins, "100");
  EXPECT_EQ(record.userName, "Guest") << "an empty name counts as absent";
  EXPECT_EQ(record.imageUrl, "http://avatars/me.png") << "no picture address keeps the one the user has";
}

TEST_F(PlayerRecordFillerTest, CoinsAreTheShortestFloatTextOfBothWallets) {
  // One wallet is text and the other a number, yet both are added as numbers: 100 + 50.5 gives
  // "150.5", with no padding zero.
  PlayerRecordFiller::Fill(record, json{{"mainWallet", "100"}, {"winWallet", 50.5}}, AccountAnswerKind::SignUp, game,
                           refferAmount);
  EXPECT_EQ(record.coins, "150.5");
  PlayerRecordFiller::Fill(record, json{{"mainWallet", "abc"}, {"winWallet", "000"}}, AccountAnswerKind::SignUp, game,
                           refferAmount);
  EXPECT_EQ(record.coins, "0") << "a wallet that is not a number counts as 0";
}

TEST_F(PlayerRecordFillerTest, SpinDatesAreReadWithoutFractionsAndNeverSpunIsAFixedPastInstant) {
  using namespace std::chrono;
  const auto withFraction = PlayerRecordFiller::ParseSpinDate("2023-01-05 10:20:30.000");
  ASSERT_TRUE(withFraction.has_value());
  EXPECT_EQ(*withFraction, sys_days{year{2023} / January / 5} + hours{10} + minutes{20} + seconds{30});
  const auto never = PlayerRecordFiller::ParseSpinDate("0000-00-00 00:00:00");
  // The all-zero date is no calendar day but still yields a value, so Fill has a real instant to
  // store.
  ASSERT_TRUE(never.has_value());
  EXPECT_EQ(*never, sys_days{year{2019} / May / 13} + hours{14} + minutes{45} + seconds{26} + milliseconds{74});

  PlayerRecordFiller::Fill(record, json{{"lastSpinDate", "0000-00-00 00:00:00"}, {"referredAmt", "12.50"}},
                           AccountAnswerKind::Login, game, refferAmount);
  EXPECT_TRUE(game.spintimeset);
  EXPECT_EQ(game.lastSpinDatatime, *never);
  EXPECT_FLOAT_EQ(refferAmount, 12.5f);
}

TEST_F(PlayerRecordFillerTest, KycStatusCountsWheneverItIsThereAndNotForADeviceMove) {
  // Starting from true proves that Fill itself wrote the false: an empty kycStatus is present and
  // so overwrites the flag.
  record.isKycApproved = true;
  PlayerRecordFiller::Fill(record, json{{"kycStatus", ""}}, AccountAnswerKind::SignUp, game, refferAmount);
  EXPECT_FALSE(record.isKycApproved);
  PlayerRecordFiller::Fill(record, json{{"kycStatus", "Verified"}}, AccountAnswerKind::DeviceUpdate, game,
                           refferAmount);
  EXPECT_FALSE(record.isKycApproved) << "the device-move answer's KYC member is not read";
}

TEST(AccountAnswerTest, LoginStatusMustBeTheNumberOneWhileSuccessMayBeText) {
  struct Case {
    const char* text;
    bool statusIsOne;
    bool successIsOne;
  };
  // The text "1" passes for success but not for status, JSON true does not count as 1, and
  // unparsable text or an array gives false on both.
  const Case cases[] = {
      {R"({"status":1,"success":1})", true, true},
      {R"({"status":"1","success":"1"})", false, true},
      {R"({"status":0,"success":0})", false, false},
      {R"({"success":true})", false, false},
      {"not json", false, false},
      {"[1]", false, false},
  };
  for (const Case& c : cases) {
    const AccountAnswer answer(c.text);
    EXPECT_EQ(answer.StatusIsNumberOne(), c.statusIsOne) << c.text;
    EXPECT_EQ(answer.SuccessIsOne(), c.successIsOne) << c.text;
  }
  // With both members present the reason comes from response; message serves when response is
  // absent.
  EXPECT_EQ(AccountAnswer(R"({"response":"User Not Verified","message":"x"})").Reason(), "User Not Verified");
  EXPECT_EQ(AccountAnswer(R"({"message":"Data not found"})").Reason(), "Data not found");
}

}  // namespace
}  // namespace ludo
