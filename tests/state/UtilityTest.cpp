/*
 * Checks the Utility helpers: form input rules, money text, player levels, win and loss totals,
 * date parsing, order ids and picture copies. The input rules run as one table of cases through a
 * single parameterised test, and the other helpers have tests of their own. The helpers are called
 * without a Utility object. Order ids take the random generator as an argument, which lets the
 * test fix its seed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>

#include "state/Utility.h"

namespace ludo {
namespace {

// check wraps one of the Utility functions, so a single test body can serve all the rules. text is
// a C string and becomes a string_view up to its terminating null.
struct CheckCase {
  const char* name;
  std::function<bool(std::string_view)> check;
  const char* text;
  bool valid;
};

class InputChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(InputChecks, AcceptOnlyWhatTheFormRuleAllows) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(c.check(c.text), c.valid) << '"' << c.text << '"';
}

// Short names for the function pointers that the table uses repeatedly; rules with few cases name
// the function in place.
const auto Mobile = &Utility::IsValidMobileNo;
const auto UserName = &Utility::IsValidUserName;
const auto Email = &Utility::IsValidEmailId;
const auto Pan = &Utility::IsValidPanNo;
const auto Adhar = &Utility::IsValidAdharNo;

// Most rules are pinned on both sides of their limit: IFSC takes 6 to 11 characters, accounts at
// least 6, holder names at least 6, addresses at least 5. Mobile counts characters, not bytes: the
// Devanagari case has ten digits in 30 bytes. PAN needs ten characters with five letters in a row
// and four digits in a row, in any position: "1234ABCDEX" passes, but "ABCD12345F" has a letter
// run of just four. Blanks count towards a length, as "Goa " with four shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputChecks,
    ::testing::Values(
        CheckCase{"MobileTenDigits", Mobile, "9876543210", true},
        CheckCase{"MobileAnyTenDigits", Mobile, "0000000000", true},
        CheckCase{"MobileDevanagariDigits", Mobile,
                  "\xe0\xa5\xa6\xe0\xa5\xa7\xe0\xa5\xa8\xe0\xa5\xa9\xe0\xa5\xaa\xe0\xa5\xab\xe0\xa5\xac\xe0\xa5\xad"
                  "\xe0\xa5\xae\xe0\xa5\xaf",
                  true},
        CheckCase{"MobileCountryCode", Mobile, "+919876543210", false},
        CheckCase{"MobileWithBlank", Mobile, "98765 3210", false},
        CheckCase{"MobileNine", Mobile, "987654321", false},
        CheckCase{"MobileEleven", Mobile, "98765432101", false},
        CheckCase{"UserNameLetters", UserName, "Ravi", true},
        CheckCase{"UserNameHindi", UserName, "\xe0\xa4\xb0\xe0\xa4\xbe\xe0\xa4\xae", true},
        CheckCase{"UserNameBlank", UserName, "Ravi Kumar", false},
        CheckCase{"UserNameDigit", UserName, "Ravi2", false},
        CheckCase{"UserNameEmpty", UserName, "", false},
        CheckCase{"PasswordThree", &Utility::IsValidPassword, "abc", true},
        CheckCase{"PasswordTwo", &Utility::IsValidPassword, "ab", false},
        CheckCase{"EmailPlain", Email, "ravi.k_1@mail.com", true},
        CheckCase{"EmailHyphen", Email, "ravi-k@mail.com", false},
        CheckCase{"EmailPlus", Email, "ravi+k@mail.com", false},
        CheckCase{"EmailTwoAt", Email, "ravi@k@mail.com", false},
        CheckCase{"EmailShortDomain", Email, "ravi@m.com", false},
        CheckCase{"EmailDomainNoDot", Email, "ravi@mailcom", false},
        CheckCase{"EmailEmptyLocal", Email, "@mail.com", false},
        CheckCase{"EmailStartsWithDigit", Email, "1ravi@mail.com", false},
        CheckCase{"EmailDoubleDot", Email, "ravi..k@mail.com", false},
        CheckCase{"EmailDotBeforeAt", Email, "ravi.@mail.com", false},
        CheckCase{"EmailDotAfterAt", Email, "ravi@.mailcom", false},
        CheckCase{"EmailDotUnderscoreDot", Email, "ravi._.k@mail.com", false},
        CheckCase{"EmailEndsWithDot", Email, "ravi@mail.com.", false},
        CheckCase{"EmailEmpty", Email, "", false},
        CheckCase{"AdharTwelve", Adhar, "123456789012", true},
        CheckCase{"AdharEleven", Adhar, "12345678901", false},
        CheckCase{"AdharLetter", Adhar, "12345678901a", false},
        CheckCase{"PanStandard", Pan, "ABCDE1234F", true},
        CheckCase{"PanPatternsAnywhere", Pan, "1234ABCDEX", true},
        CheckCase{"PanNoLetterRun", Pan, "ABCD12345F", false},
        CheckCase{"PanNoDigitRun", Pan, "ABCDE123FG", false},
        CheckCase{"PanEleven", Pan, "ABCDE1234FG", false},
        CheckCase{"AccountSix", &Utility::IsValidAccountNo, "123456", true},
        CheckCase{"AccountFive", &Utility::IsValidAccountNo, "12345", false},
        CheckCase{"AccountLetter", &Utility::IsValidAccountNo, "123456a", false},
        CheckCase{"HolderSix", &Utility::IsValidAccountHolderName, "Ravi K", true},
        CheckCase{"HolderFive", &Utility::IsValidAccountHolderName, "Ravi ", false},
        CheckCase{"IfscSix", &Utility::IsValidIFSC, "SBIN00", true},
        CheckCase{"IfscEleven", &Utility::IsValidIFSC, "SBIN0001234", true},
        CheckCase{"IfscFive", &Utility::IsValidIFSC, "SBIN0", false},
        CheckCase{"IfscTwelve", &Utility::IsValidIFSC, "SBIN00012345", false},
        CheckCase{"BankNameOne", &Utility::IsValidBannkName, "S", true},
        CheckCase{"BankNameEmpty", &Utility::IsValidBannkName, "", false},
        CheckCase{"AddressFive", &Utility::IsValidbankAddress, "Delhi", true},
        CheckCase{"AddressFour", &Utility::IsValidbankAddress, "Goa ", false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Utility, MoneyHasExactlyTwoDecimals) {
  EXPECT_EQ(Utility::ParseFloatIntoString(10.0), "10.00");
  EXPECT_EQ(Utility::ParseFloatIntoString(12.5f), "12.50");
  EXPECT_EQ(Utility::ParseFloatIntoString(0.0), "0.00");
  // Needs double precision: a float near this value moves in steps of 0.125 and would hold
  // 1234567.875, which cannot print as .89.
  EXPECT_EQ(Utility::ParseFloatIntoString(1234567.891), "1234567.89");
  // 1e300 has 301 digits before the point, then the point and two decimals, so 304 characters. A
  // fixed short buffer would cut it.
  EXPECT_EQ(Utility::ParseFloatIntoString(1e300).size(), 301u + 3u);
}

// Counter gives access to the cell itself, so assigning to it changes the table; the other
// counters stay 0.
PlayerProgressData WithCounter(GameMode mode, MatchCounters counter, int value) {
  PlayerProgressData data;
  data.Counter(mode, counter) = value;
  return data;
}

TEST(Utility, LevelsCostTwentyFivePointsEach) {
  struct Case {
    PlayerProgressData data;
    float level;
    float progress;
  };
  // Adds points from several modes: 21 + 3 + 1 + 0 = 25, exactly one level. The three quick losses
  // in local play must add nothing, or the progress would not be 0.
  PlayerProgressData mixed;
  mixed.Counter(GameMode::TOURNAMENT, MatchCounters::QuickWin) = 3;      // 21
  mixed.Counter(GameMode::PlAY_WITH_FRIENDS, MatchCounters::QuickLose) = 1;  // 3
  mixed.Counter(GameMode::LOCAL_PLAYER, MatchCounters::ClassicLose) = 7;  // 1
  mixed.Counter(GameMode::LOCAL_PLAYER, MatchCounters::QuickLose) = 3;    // 0
  // An online classic win is worth 5 points, so one gives 5 / 25 = 0.2 and five give level 2 with
  // nothing left. Three offline wins make a single point. In the last case 100000 wins at 8 points
  // make 800000; the level stops at 101 after using 100 * 25 = 2500, and the remaining 797500 are
  // still divided by 25. Progress can therefore go far above 1 at the top level.
  for (const Case& c : {Case{PlayerProgressData{}, 1, 0},
                        Case{WithCounter(GameMode::ONLINE, MatchCounters::ClassicWin, 1), 1, 0.2f},
                        Case{WithCounter(GameMode::ONLINE, MatchCounters::ClassicWin, 5), 2, 0},
                        Case{WithCounter(GameMode::OFFLINE, MatchCounters::ClassicWin, 3), 1, 1.0f / 25},
                        Case{mixed, 2, 0},
                        Case{WithCounter(GameMode::TOURNAMENT, MatchCounters::ClassicWin, 100000), 101, 797500.0f / 25}}) {
    const auto result = Utility::GetUserLevel(c.data);
    EXPECT_FLOAT_EQ(result[0], c.level);
    EXPECT_FLOAT_EQ(result[1], c.progress);
  }
}

// Wins are 2 + 3 + 4 = 9 and losses 1 + 6 = 7. The offline 50 and the local 70 are large, so
// counting either by mistake would be obvious.
TEST(Utility, TotalsCountOnlyTheServerModes) {
  PlayerProgressData data;
  data.Counter(GameMode::ONLINE, MatchCounters::ClassicWin) = 2;
  data.Counter(GameMode::PlAY_WITH_FRIENDS, MatchCounters::QuickWin) = 3;
  data.Counter(GameMode::TOURNAMENT, MatchCounters::ClassicWin) = 4;
  data.Counter(GameMode::OFFLINE, MatchCounters::ClassicWin) = 50;
  data.Counter(GameMode::ONLINE, MatchCounters::QuickLose) = 1;
  data.Counter(GameMode::TOURNAMENT, MatchCounters::ClassicLose) = 6;
  data.Counter(GameMode::LOCAL_PLAYER, MatchCounters::ClassicLose) = 70;
  EXPECT_EQ(Utility::GetTotalWinMatches(data.winMatches), 9);
  EXPECT_EQ(Utility::GetTotalLoseMatches(data.winMatches), 7);
}

TEST(Utility, ParseTimeAddsTheTimeOfDayOrKeepsTheDateAlone) {
  using namespace std::chrono;
  const Utility::DateTime day = sys_days{year{2024} / 3 / 15};
  // The two texts are parsed apart and added. Slashes work like hyphens, single digits are
  // accepted in the time, and an ISO text contributes its date.
  EXPECT_EQ(Utility::ParseTime("2024-03-15", "18:30:05"), day + hours{18} + minutes{30} + seconds{5});
  EXPECT_EQ(Utility::ParseTime("2024/03/15", "7:5:0"), day + hours{7} + minutes{5});
  EXPECT_EQ(Utility::ParseTime("2024-03-15T00:00:00.000Z", "01:00:00"), day + hours{1});
  // A time without seconds or with letters is dropped and midnight of that day is returned.
  // Callers cannot tell this from a real 00:00:00.
  EXPECT_EQ(Utility::ParseTime("2024-03-15", "18:30"), day);
  EXPECT_EQ(Utility::ParseTime("2024-03-15", "aa:bb:cc"), day);
  // The date is the part that must be valid: February 30 does not exist, so there is no result
  // even though the time is fine.
  EXPECT_EQ(Utility::ParseTime("2024-02-30", "10:00:00"), std::nullopt);
  EXPECT_EQ(Utility::ParseTime("tomorrow", "10:00:00"), std::nullopt);
  EXPECT_EQ(Utility::ParseTime("", ""), std::nullopt);
}

// The letters an order id may be filled with. The missing w matches the alphabet test further
// down.
bool IsOrderLetter(char c) { return c >= 'a' && c <= 'z' && c != 'w'; }

TEST(Utility, OrderIdsFillTheLimitWithDigitsAndLetters) {
  // A fixed seed makes each run produce the same ids. The checks look at the shape of the id and
  // not at particular letters, so another seed should do as well.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    // "B" and "123" use 4 of 14 places. The ten free ones become two digits at positions 4 and 5
    // and then eight letters.
    const std::string id = Utility::GetOrderId("B", "123", 14, random);
    ASSERT_EQ(id.size(), 14u);
    EXPECT_EQ(id.substr(0, 4), "B123");
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(id[4])) && std::isdigit(static_cast<unsigned char>(id[5])));
    for (std::size_t i = 6; i < id.size(); ++i) EXPECT_TRUE(IsOrderLetter(id[i])) << id;
  }
  // Only letters when two or fewer places are free.
  const std::string tight = Utility::GetOrderId("A", "1234567890ab", 15, random);
  EXPECT_EQ(tight.substr(0, 13), "A1234567890ab");
  EXPECT_EQ(tight.size(), 15u);
  EXPECT_TRUE(IsOrderLetter(tight[13]) && IsOrderLetter(tight[14]));
  // One prefix character and 14 id characters already make 15, so nothing is added or cut.
  EXPECT_EQ(Utility::GetOrderId("A", "12345678901234", 15, random), "A12345678901234");
  // A long id keeps the six characters before its last and fills up to the limit.
  const std::string cut = Utility::GetOrderId("A", "abcdefghijklmnop", 14, random);
  ASSERT_EQ(cut.size(), 14u);
  // The id ends in p, and the six characters before it are "jklmno". The prefix A is no longer at
  // the front, and eight more characters fill the id up to 14.
  EXPECT_EQ(cut.substr(0, 6), "jklmno");
  // Even a limit below the prefix gives an id, never a fault.
  EXPECT_EQ(Utility::GetOrderId("A", "12", 0, random), "A1");
}

// Leaving out w gives 25 letters for 26 indexes. Index 22 is therefore x, and both 24 and 25 give
// z, so the last index stays in range.
TEST(Utility, TheOrderAlphabetHasNoW) {
  std::string all;
  for (int i = 0; i < 26; ++i) all += Utility::GetCharacterAtIndex(i);
  EXPECT_EQ(all, "abcdefghijklmnopqrstuvxyzz");
}

TEST(Utility, DuplicateTextureIsAnIndependentCopy) {
  auto original = std::make_shared<Picture>();
  original->name = "pan";
  original->width = 2;
  original->height = 1;
  // Two pixels in one row with four bytes each make eight bytes.
  original->rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  PicturePtr copy = Utility::DuplicateTexture(original);
  // Stops the test on a null copy, because the lines below dereference it.
  ASSERT_NE(copy, nullptr);
  // The pointers must differ while the contents match; returning the same shared pointer would
  // pass the comparisons below but not this one.
  EXPECT_NE(copy.get(), original.get());
  EXPECT_EQ(copy->rgba, original->rgba);
  EXPECT_EQ(copy->width, 2);
  // Null in gives null out, so a missing picture can be passed through without a check beforehand.
  EXPECT_EQ(Utility::DuplicateTexture(nullptr), nullptr);
}

}  // namespace
}  // namespace ludo
