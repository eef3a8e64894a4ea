/*
 * Checks the request bodies sent to the servers by comparing their complete text, so member order,
 * null and spacing all count. Two tests hold tables of a record's name, the text produced and the
 * text expected. The last one parses the produced text again, to show that special characters in a
 * value come back unchanged and cannot add members.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "net/JsonText.h"
#include "net/RequestRecords.h"
#include "net/RequestTexts.h"

namespace ludo {
namespace {

// The produced text is computed when the table is built, so it is an owned string; the name and
// the expected text are literals.
struct Written {
  const char* record;
  std::string json;
  const char* expected;
};

// Member names, their order and null for an unset field are what the servers read.
TEST(RequestRecords, WriteOneMemberPerFieldInOrderWithNullWhenUnset) {
  // Records are filled by position, mostly with differing short values, so two swapped fields show
  // up in the text. A record with nothing set still writes its member, as {"userId":null}. The
  // playerProgress value is itself JSON but travels as a string, which is why its quotes are
  // escaped instead of it becoming a nested object.
  const Written cases[] = {
      {"RegistrationData",
       ToJson(RegistrationData{"n", "9876543210", std::nullopt, "d", "dn", "os", "4096", "m", "p", std::nullopt, "phone"}),
       R"({"name":"n","mobile":"9876543210","referalCode":null,"deviceId":"d","deviceName":"dn","deviceOs":"os","deviceRam":"4096","deviceModel":"m","deviceProcessor":"p","socialId":null,"registrationType":"phone"})"},
      {"LoginData", ToJson(LoginData{"9876543210", std::nullopt, "phone", "d"}),
       R"({"email":"9876543210","password":null,"LoginType":"phone","deviceId":"d"})"},
      {"OTPData", ToJson(OTPData{"9876543210", "1234"}), R"({"mobile":"9876543210","otp":"1234"})"},
      {"UpdateDeviceIdData", ToJson(UpdateDeviceIdData{"e", std::nullopt, "google", "d", "dn", "os", "1", "m", "p"}),
       R"({"email":"e","password":null,"LoginType":"google","deviceId":"d","deviceName":"dn","deviceOs":"os","deviceRam":"1","deviceModel":"m","deviceProcessor":"p"})"},
      {"UpdateProfileData", ToJson(UpdateProfileData{"7", "n", "e", "m", "India"}),
       R"({"userId":"7","name":"n","email":"e","mobile":"m","country_name":"India"})"},
      {"ChangePasswordData", ToJson(ChangePasswordData{"7", "a", "b", "c"}),
       R"({"userId":"7","oldPassword":"a","newPassword":"b","confirmPassword":"c"})"},
      {"UserIdData", ToJson(UserIdData{"7"}), R"({"userId":"7"})"},
      {"UserIdData unset", ToJson(UserIdData{}), R"({"userId":null})"},
      {"GetTransactionHistoryData", ToJson(GetTransactionHistoryData{"7"}), R"({"userId":"7"})"},
      {"GetRefferHistoryData", ToJson(GetRefferHistoryData{"7", "All"}), R"({"userId":"7","type":"All"})"},
      {"SubmitFeedBackData", ToJson(SubmitFeedBackData{"7", "t", "m"}), R"({"userId":"7","title":"t","message":"m"})"},
      {"Withdraw", ToJson(Withdraw{"7", "100.00", "bank", "9876543210", "o1"}),
       R"({"userId":"7","withdrawAmount":"100.00","paymentType":"bank","userMobileNo":"9876543210","orderId":"o1"})"},
      {"WithdrawPaytm", ToJson(WithdrawPaytm{"7", "5.00", "9876543210"}),
       R"({"userId":"7","withdrawAmount":"5.00","userMobileNo":"9876543210"})"},
      {"AddKycData",
       ToJson(AddKycData{"7", "m", "an", "pn", "a1", "p1", "f", "b", "pi", "ac", "ah", "if", "bn", "bc"}),
       R"({"userId":"7","mobile":"m","aadharUserName":"an","panUserName":"pn","aadharNo":"a1","panNo":"p1","aadharFrontImg":"f","aadharBackImg":"b","panImg":"pi","accno":"ac","accHolderName":"ah","ifsc":"if","bankName":"bn","bankCity":"bc"})"},
      {"CoupanData", ToJson(CoupanData{"7", "NEW10"}), R"({"userId":"7","couponCode":"NEW10"})"},
      {"ProgressData", ToJson(ProgressData{"7", R"({"socialId":""})"}),
       R"({"userId":"7","playerProgress":"{\"socialId\":\"\"}"})"},
      {"UpdateSpinData", ToJson(UpdateSpinData{"7", "u", "10"}), R"({"userId":"7","userName":"u","coins":"10"})"},
      {"CoinDeductData", ToJson(CoinDeductData{"e", std::nullopt, "phone", "d", "5"}),
       R"({"email":"e","password":null,"LoginType":"phone","deviceId":"d","amountToDeduct":"5"})"},
  };
  // The record name tells which row failed, as the loop goes on after a mismatch.
  for (const Written& c : cases) EXPECT_EQ(c.json, c.expected) << c.record;
}

// Parsing would hide what is checked here: the tournament registration has a space after its comma
// and four spaces before the closing brace, and both must stay.
TEST(RequestRecords, LiteralTextsKeepTheirExactLayout) {
  const Written cases[] = {
      {"mobile", MobileText("9876543210"), R"({"mobile":"9876543210"})"},
      {"userId", UserIdText("7"), R"({"userId":"7"})"},
      {"tournament registration", TournamentRegistrationText("7", "12"), R"({"userId":"7", "tournamentId":"12"    })"},
      {"tournamentId", TournamentIdText("12"), R"({"tournamentId":"12"})"},
  };
  for (const Written& c : cases) EXPECT_EQ(c.json, c.expected) << c.record;
}

// A value that looks like JSON must stay a value, whatever the user typed.
TEST(RequestRecords, ValuesAreEscapedAndReadBackUnchanged) {
  // Mixes quotes, backslashes, control characters and non-ASCII letters. Its tail would, if left
  // unescaped, close the value and start a second member named x.
  const std::string hostile = "a\"b\\c\n\t\r\b\f\x01\x1f/é राम\",\"x\":\"1";
  EXPECT_EQ(QuoteJson("q\"\\\n\x01"), R"("q\"\\\n\u0001")");

  const auto record = nlohmann::json::parse(ToJson(SubmitFeedBackData{"7", hostile, std::nullopt}));
  // Three members, counting the unset message, prove that the tail of the title did not turn into
  // a member of its own.
  EXPECT_EQ(record.size(), 3u);
  EXPECT_EQ(record["title"], hostile);
  EXPECT_TRUE(record["message"].is_null());

  // The fixed-layout texts need the same escaping as the records: two members here mean the user
  // id stayed one value.
  const auto registration = nlohmann::json::parse(TournamentRegistrationText(hostile, "12"));
  EXPECT_EQ(registration.size(), 2u);
  EXPECT_EQ(registration["userId"], hostile);
  EXPECT_EQ(nlohmann::json::parse(MobileText(hostile))["mobile"], hostile);
  EXPECT_EQ(nlohmann::json::parse(TournamentIdText(hostile))["tournamentId"], hostile);
}

}  // namespace
}  // namespace ludo
