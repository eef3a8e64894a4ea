#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace ludo {

// The rules by which the client reads data that comes from outside: REST answers, socket event
// arguments and the server's copy of the statistics. Each rule is named once, here; DataView,
// ServerAnswer and EventArguments apply them, and no screen looks into JSON by itself. Limits on
// hostile input (sizes, nesting, well-formed ids, money ranges) belong here too, so that every
// reader gets them at once.
//
// - Parse: a text that is not JSON, or whose arrays and objects nest deeper than MAX_JSON_NESTING,
//   reads as null, which no other rule accepts.
// - Numeric text: the whole text is a decimal number, at most MAX_NUMERIC_TEXT characters: an
//   optional '-', digits with an optional '.' and fraction, an optional exponent. Nothing before or
//   after it: " 5", "+5", "0x10", "1,5", "inf" and "" are not numbers.
// - Integer: a JSON integer, or a numeric text without fraction or exponent, within 64 bits. A JSON
//   number written with a fraction (5.0) is not an integer, as its text says.
// - Number: a JSON number, or a numeric text, that is finite.
// - Amount: a money text read as a 32-bit float by the numeric-text rule; anything else counts as
//   0. Written back as the shortest plain decimal text that reads as the same float (150.5, 100,
//   0.1, never an exponent).
// - Amount text: money as the servers write it, and the only amounts a wallet takes from them: 1 to
//   MAX_AMOUNT_DIGITS digits, optionally a point and one or two more. No sign, no exponent, nothing
//   around it: "-5", "1e9", "NaN" and "1000000000" are not money.
// - User id: the decimal number the server issues for an account, 1 to MAX_USER_ID_DIGITS digits.
// - Mobile number: exactly MOBILE_DIGITS digits.
// - Social id: 1 to MAX_SOCIAL_ID visible ASCII characters (a provider's id, a guest id, an e-mail
//   address); no blank, control character or non-ASCII byte.
struct DataRules {
  static constexpr std::size_t MAX_NUMERIC_TEXT = 40;
  static constexpr std::size_t MAX_AMOUNT_DIGITS = 9;
  static constexpr std::size_t MAX_USER_ID_DIGITS = 18;
  static constexpr std::size_t MOBILE_DIGITS = 10;
  static constexpr std::size_t MAX_SOCIAL_ID = 100;

  [[nodiscard]] static nlohmann::json Parse(std::string_view text);
  [[nodiscard]] static bool IsNumericText(std::string_view text);
  [[nodiscard]] static std::optional<double> NumberOfText(std::string_view text);
  [[nodiscard]] static std::optional<long long> IntegerOfText(std::string_view text);
  [[nodiscard]] static float AmountOf(std::string_view text);
  [[nodiscard]] static std::string AmountText(float value);
  [[nodiscard]] static bool IsAmountText(std::string_view text);
  [[nodiscard]] static bool IsUserId(std::string_view text);
  [[nodiscard]] static bool IsMobileNumber(std::string_view text);
  [[nodiscard]] static bool IsSocialId(std::string_view text);
};

}  // namespace ludo
