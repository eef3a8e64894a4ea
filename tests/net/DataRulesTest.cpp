/*
 * Pins down how JSON that arrives from outside is turned into values the game may use. The first
 * tests wrap one parsed value in a DataView and compare its readings with a table, where a reading
 * that a rule refuses is absent instead of an error. The later tests go from single values to
 * whole texts: the nesting limit applied while parsing, then the outcome, message and payload of
 * an answer, and the first argument of an event. A view is built from a pointer, so each test
 * keeps the parsed value in a local that outlives it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "net/DataRules.h"
#include "net/DataView.h"
#include "net/EventArguments.h"
#include "net/ServerAnswer.h"
#include "runtime/JsonNesting.h"

namespace ludo {
namespace {

// What each rule makes of one value that arrived from outside (given as the JSON text of the value).
struct ValueCase {
  // JSON source, so a string value carries its own quotes: R"(1)" is the number 1 and R"("1")" is
  // a string.
  const char* json;
  // Absent for null, booleans, arrays and objects. The empty string is still a text, so its row
  // expects "" and not nullopt.
  std::optional<std::string> text;
  // The whole value must be an integer that fits: "12.50" and "1e3" read as numbers but not as
  // integers, and 9223372036854775808 is one past the largest long long.
  std::optional<long long> integer;
  // Wider than the integer rule but still bounded: twenty nines read as 1e20, while "1e400" and
  // the 41-digit text are absent even though their text is kept.
  std::optional<double> number;
  // Holds for the JSON numbers 1 and 1.0, not for the string "1".
  bool numberOne;
  // Holds for the JSON literal true alone; the string "true" and the number 1 do not count.
  bool isTrue;
  // Follows the text except for a fractional number: 1.0 has the text "1.0" but no id. Leading
  // zeros stay, so "007" is not the id "7".
  std::optional<std::string> id;
};

// Rows are filled by position, so a new field in ValueCase needs its value at the same place in
// each row. The two rows around 9223372036854775807 expect the same double, since both literals
// round to it; only the text, integer and id columns tell them apart.
const ValueCase VALUE_CASES[] = {
    // json                      text           integer      number   one    true   id
    {R"(1)", "1", 1, 1.0, true, false, "1"},
    {R"("1")", "1", 1, 1.0, false, false, "1"},
    {R"(1.0)", "1.0", std::nullopt, 1.0, true, false, std::nullopt},
    {R"("-7")", "-7", -7, -7.0, false, false, "-7"},
    {R"("007")", "007", 7, 7.0, false, false, "007"},
    {R"("12.50")", "12.50", std::nullopt, 12.5, false, false, "12.50"},
    {R"("1e3")", "1e3", std::nullopt, 1000.0, false, false, "1e3"},
    {R"(" 5")", " 5", std::nullopt, std::nullopt, false, false, " 5"},
    {R"("5 ")", "5 ", std::nullopt, std::nullopt, false, false, "5 "},
    {R"("+5")", "+5", std::nullopt, std::nullopt, false, false, "+5"},
    {R"("0x10")", "0x10", std::nullopt, std::nullopt, false, false, "0x10"},
    {R"("1,5")", "1,5", std::nullopt, std::nullopt, false, false, "1,5"},
    {R"("inf")", "inf", std::nullopt, std::nullopt, false, false, "inf"},
    {R"("nan")", "nan", std::nullopt, std::nullopt, false, false, "nan"},
    {R"("1e400")", "1e400", std::nullopt, std::nullopt, false, false, "1e400"},
    {R"("")", "", std::nullopt, std::nullopt, false, false, ""},
    {R"("-")", "-", std::nullopt, std::nullopt, false, false, "-"},
    {R"(".")", ".", std::nullopt, std::nullopt, false, false, "."},
    {R"(9223372036854775807)", "9223372036854775807", 9223372036854775807LL, 9223372036854775807.0, false, false,
     "9223372036854775807"},
    {R"(9223372036854775808)", "9223372036854775808", std::nullopt, 9223372036854775808.0, false, false,
     "9223372036854775808"},
    {R"("99999999999999999999")", "99999999999999999999", std::nullopt, 1e20, false, false, "99999999999999999999"},
    {R"("12345678901234567890123456789012345678901")", "12345678901234567890123456789012345678901", std::nullopt,
     std::nullopt, false, false, "12345678901234567890123456789012345678901"},
    {R"(null)", std::nullopt, std::nullopt, std::nullopt, false, false, std::nullopt},
    {R"(true)", std::nullopt, std::nullopt, std::nullopt, false, true, std::nullopt},
    {R"("true")", "true", std::nullopt, std::nullopt, false, false, "true"},
    {R"([1])", std::nullopt, std::nullopt, std::nullopt, false, false, std::nullopt},
    {R"({"a":1})", std::nullopt, std::nullopt, std::nullopt, false, false, std::nullopt},
};

TEST(DataRules, EachValueReadsAsItsRulesSay) {
  for (const ValueCase& c : VALUE_CASES) {
    const nlohmann::json value = nlohmann::json::parse(c.json);
    const DataView view(&value);
    // Optionals are compared whole, so an absent reading and an empty text are different results.
    EXPECT_EQ(view.Text(), c.text) << c.json;
    EXPECT_EQ(view.Integer(), c.integer) << c.json;
    EXPECT_EQ(view.Number(), c.number) << c.json;
    EXPECT_EQ(view.IsNumberOne(), c.numberOne) << c.json;
    EXPECT_EQ(view.IsTrue(), c.isTrue) << c.json;
    EXPECT_EQ(view.Id(), c.id) << c.json;
  }
}

TEST(DataRules, MembersAndElementsOfTheWrongShapeAreAbsent) {
  const nlohmann::json answer = nlohmann::json::parse(R"({"name":"","kyc":null,"list":[{"v":2}],"n":3})");
  const DataView root(&answer);
  // An empty string is present, whereas a null member counts as absent, just like a missing one.
  EXPECT_TRUE(root["name"].Present());
  EXPECT_EQ(root["name"].FilledText(), std::nullopt) << "an empty text does not count as present";
  EXPECT_FALSE(root["kyc"].Present());
  EXPECT_FALSE(root["missing"].Present());
  // Lookups chain without checks in between: list, its element 0, then member v gives 2. A step
  // that finds nothing yields an absent view that can be asked further.
  EXPECT_EQ(root["list"].First()["v"].Integer(), 2);
  EXPECT_FALSE(root["list"].At(1).Present());
  EXPECT_FALSE(root["n"]["deeper"].Present()) << "a member of a number is absent";
  EXPECT_FALSE(root["n"].First().Present()) << "an element of a number is absent";
  // Both bounds are inclusive and a value outside them is refused, not clamped: 3 is absent for 0
  // to 2 and is returned for 0 to 3.
  EXPECT_EQ(root["n"].IntegerIn(0, 2), std::nullopt);
  EXPECT_EQ(root["n"].IntegerIn(0, 3), 3);
  EXPECT_EQ(root["n"].Text(), "3");
  EXPECT_EQ(root["n"].String(), std::nullopt) << "a number is a text but no string";
  EXPECT_EQ(root["name"].String(), "");
  EXPECT_EQ(DataView{}.TextOr("fallback"), "fallback");
  // An array is written as compact JSON, but a string as its bare characters, so the empty name
  // gives an empty text and not a pair of quotes.
  EXPECT_EQ(root["list"].Written(), R"([{"v":2}])");
  EXPECT_EQ(root["name"].Written(), "");
}

TEST(DataRules, AmountsReadByTheNumericRuleAndWriteTheShortestFloatText) {
  EXPECT_EQ(DataRules::AmountText(DataRules::AmountOf("100") + DataRules::AmountOf("50.5")), "150.5");
  // A float cannot hold 0.1 exactly; the text must still be the short form, without the trailing
  // digits of the stored value.
  EXPECT_EQ(DataRules::AmountText(DataRules::AmountOf("0.1")), "0.1");
  // Unreadable amounts count as zero. "1e60" is in the list because it fits a double but not a
  // float, and it must give zero instead of infinity.
  for (const char* unreadable : {"000x", "abc", " 5", "+5", "inf", "1e60", ""})
    EXPECT_EQ(DataRules::AmountOf(unreadable), 0.0f) << unreadable;
  // Zero here is the value actually read, which is why "000" stands apart from the unreadable
  // texts above.
  EXPECT_EQ(DataRules::AmountOf("000"), 0.0f);
  EXPECT_EQ(DataRules::AmountText(5e8f), "500000000") << "a plain decimal text, never an exponent";
  EXPECT_EQ(DataRules::AmountText(3.4e38f).find('e'), std::string::npos);
}

// Which values a wallet takes as money, and which texts are well-formed identities.
TEST(DataRules, MoneyAndIdentitiesAreOnlyWhatTheServersWrite) {
  struct Case {
    const char* json;
    // The amount comes from the value itself and the user id from Id(), so a JSON number can be
    // either. The mobile number and social id come from String(), so the number 110 is a user id
    // but no social id.
    bool amount, userId, mobile, socialId;
  };
  // The rows sit on the edges of each rule. An amount has at most two decimals, digits on both
  // sides of any point, and stays below 1000000000. A user id passes with 18 digits and fails with
  // 19; a mobile number passes with ten and fails with nine. A social id may hold punctuation but
  // no space, control character or non-ASCII letter.
  const Case cases[] = {
      // json                       amount  userId mobile social
      {R"("20.00")", true, false, false, true},
      {R"("5")", true, true, false, true},
      {R"("0.5")", true, false, false, true},
      {R"(110)", true, true, false, false},
      {R"(5.5)", true, false, false, false},
      {R"("999999999.99")", true, false, false, true},
      {R"("1000000000")", false, true, true, true},
      {R"("-5.00")", false, false, false, true},
      {R"("1.005")", false, false, false, true},
      {R"("5.")", false, false, false, true},
      {R"(".5")", false, false, false, true},
      {R"("1e308")", false, false, false, true},
      {R"(1e308)", false, false, false, false},
      {R"("NaN")", false, false, false, true},
      {R"("inf")", false, false, false, true},
      {R"(" 5")", false, false, false, false},
      {R"("")", false, false, false, false},
      {R"(true)", false, false, false, false},
      {R"(null)", false, false, false, false},
      {R"("9876543210")", false, true, true, true},
      {R"("987654321")", true, true, false, true},
      {R"("123456789012345678")", false, true, false, true},
      {R"("1234567890123456789")", false, false, false, true},
      {R"("Guest123456789")", false, false, false, true},
      {R"("1.23457e+12")", false, false, false, true},
      {R"("a@b.example")", false, false, false, true},
      {R"("Guest 1")", false, false, false, false},
      {R"("Guest\u0001")", false, false, false, false},
      {R"("G\u00fcest")", false, false, false, false},
  };
  for (const Case& c : cases) {
    const nlohmann::json value = nlohmann::json::parse(c.json);
    const DataView view(&value);
    EXPECT_EQ(view.Amount().has_value(), c.amount) << c.json;
    // An absent reading becomes the empty text, which all three identity checks refuse, so absence
    // shows up as false.
    const std::string string = view.String().value_or("");
    EXPECT_EQ(DataRules::IsUserId(view.Id().value_or("")), c.userId) << c.json;
    EXPECT_EQ(DataRules::IsMobileNumber(string), c.mobile) << c.json;
    EXPECT_EQ(DataRules::IsSocialId(string), c.socialId) << c.json;
  }
  // The limit itself is allowed; one character more is refused.
  EXPECT_FALSE(DataRules::IsSocialId(std::string(DataRules::MAX_SOCIAL_ID + 1, 'a')));
  EXPECT_TRUE(DataRules::IsSocialId(std::string(DataRules::MAX_SOCIAL_ID, 'a')));
}

// A document nested deeper than any answer is unusable at once, wherever it is parsed; brackets
// inside strings are text and do not count.
TEST(DataRules, DeepDocumentsReadAsUnusableQuickly) {
  // 1048576 opening brackets, each closed again, so depth is the only thing wrong with these
  // documents.
  const std::size_t deep = 1 << 20;
  const std::string array = std::string(deep, '[') + std::string(deep, ']');
  // The status in front of the deep part is a valid 1, yet StatusIsOne must be false: the document
  // is refused as a whole.
  const std::string object = R"({"status":1,"result":)" + std::string(deep, '[') + std::string(deep, ']') + "}";
  // Taken after the texts are built, so the limit of 500 ms covers just the four parses below.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ServerAnswer(object).Readable());
  EXPECT_FALSE(ServerAnswer(object).StatusIsOne());
  EXPECT_FALSE(EventArguments(array).Readable());
  EXPECT_TRUE(DataRules::Parse(array).is_null());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));

  // The outer object is one level, hence depth - 1 arrays: depth 3 gives "result":[[1]].
  const auto nested = [](std::size_t depth) {
    return R"({"status":1,"result":)" + std::string(depth - 1, '[') + "1" + std::string(depth - 1, ']') + "}";
  };
  EXPECT_TRUE(ServerAnswer(nested(MAX_JSON_NESTING)).StatusIsOne()) << "the deepest document still read";
  EXPECT_FALSE(ServerAnswer(nested(MAX_JSON_NESTING + 1)).Readable());
  // The escaped quote does not end the string, so the bracket after it is still text.
  const std::string bracketsInText = R"({"status":1,"message":")" + std::string(1000, '[') + R"(\"["})";
  EXPECT_TRUE(ServerAnswer(bracketsInText).StatusIsOne());
}

TEST(ServerAnswer, OutcomeMessageAndPayloadUnderEitherName) {
  struct Case {
    const char* text;
    // The two flags differ: status must be the number 1, while success also accepts the string
    // "1". Neither accepts true or " 1".
    bool readable, statusIsOne, successIsOne;
    // "msg" is used when "message" is missing; an empty "message" is kept, so "second" is not
    // picked up in the third row.
    const char* message;
    // Prefers "response" and falls back to the message when that is null or missing.
    const char* reason;
    // Taken from "result", or from "data" when "result" is null or missing; an empty text stands
    // for no name.
    const char* firstName;
  };
  const Case cases[] = {
      {R"({"status":1,"success":1,"message":"ok","result":[{"name":"a"}]})", true, true, true, "ok", "ok", "a"},
      {R"({"status":"1","success":"1","msg":"via msg","data":[{"name":"b"}]})", true, false, true, "via msg",
       "via msg", "b"},
      {R"({"status":1.0,"success":1.0,"message":"","msg":"second"})", true, true, false, "", "", ""},
      {R"({"status":true,"success":" 1","response":"User Not Verified","message":"x"})", true, false, false, "x",
       "User Not Verified", ""},
      {R"({"response":null,"message":"no response at all"})", true, false, false, "no response at all",
       "no response at all", ""},
      {R"({"result":null,"data":[{"name":"c"}]})", true, false, false, "", "", "c"},
      {"not json", false, false, false, "", "", ""},
      {"[1]", false, false, false, "", "", ""},
  };
  for (const Case& c : cases) {
    const ServerAnswer answer(c.text);
    EXPECT_EQ(answer.Readable(), c.readable) << c.text;
    EXPECT_EQ(answer.StatusIsOne(), c.statusIsOne) << c.text;
    EXPECT_EQ(answer.SuccessIsOne(), c.successIsOne) << c.text;
    EXPECT_EQ(answer.Message(), c.message) << c.text;
    EXPECT_EQ(answer.Reason(), c.reason) << c.text;
    // Asked for unreadable answers too, where the chain must end in the empty default.
    EXPECT_EQ(answer.FirstResult()["name"].TextOr(), c.firstName) << c.text;
  }
}

TEST(EventArguments, ArgumentZeroOfAnArrayOnly) {
  EXPECT_EQ(EventArguments(R"([{"userId":7},"second"])").First()["userId"].Id(), "7");
  EXPECT_EQ(EventArguments(R"(["Yes"])").First().Written(), "Yes");
  // An empty array has no argument zero and so counts as unreadable; an object with the key "0"
  // does not pass for an array.
  for (const char* unreadable : {"[]", "{}", R"({"0":1})", "\"text\"", "not json", ""}) {
    const EventArguments args(unreadable);
    EXPECT_FALSE(args.Readable()) << unreadable;
    EXPECT_FALSE(args.First().Present()) << unreadable;
  }
}

}  // namespace
}  // namespace ludo
