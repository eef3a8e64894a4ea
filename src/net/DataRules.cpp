/*
 * Checks and converts text from outside by fixed grammars that do not depend on the locale. The
 * yes/no rules walk the text with SkipDigits and accept it only if the walk ends at its last
 * character. The converters first apply IsNumericText, then std::from_chars, and report failure as
 * nullopt or, for amounts, as 0.
 */
#include "net/DataRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "runtime/JsonNesting.h"

namespace ludo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves past a run of digits; how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& at) {
  // Advances the caller's position, so successive calls walk along the text; 0 means no digit
  // stood there.
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at - start;
}

}  // namespace

nlohmann::json DataRules::Parse(std::string_view text) {
  // Checked on the raw text, before the parser builds any value from it.
  if (!JsonNestsWithin(text)) {
    spdlog::warn("outside data nested deeper than {} levels read as unusable", MAX_JSON_NESTING);
    return nullptr;
  }
  // With exceptions turned off a syntax error gives a discarded value, which the next line turns
  // into null.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json() : parsed;
}

bool DataRules::IsNumericText(std::string_view text) {
  if (text.empty() || text.size() > MAX_NUMERIC_TEXT) return false;
  std::size_t at = 0;
  if (text[at] == '-') ++at;
  std::size_t digits = SkipDigits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    // Digits on both sides of the point are counted together: "5." and ".5" pass, while "." and
    // "-" fail.
    digits += SkipDigits(text, at);
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // An exponent needs at least one digit: "2e-3" passes, "1e" and "1e+" do not.
    if (SkipDigits(text, at) == 0) return false;
  }
  return at == text.size();
}

std::optional<double> DataRules::NumberOfText(std::string_view text) {
  if (!IsNumericText(text)) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The grammar alone does not bound the value: "1e999" is numeric text, but from_chars reports it
  // out of range.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> DataRules::IntegerOfText(std::string_view text) {
  // What remains is an optional '-' and digits, so "5.0" and "5e2" are refused although their
  // values are whole.
  if (!IsNumericText(text) || text.find_first_of(".eE") != std::string_view::npos) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

float DataRules::AmountOf(std::string_view text) {
  if (!IsNumericText(text)) {
    // Empty text counts as 0 silently; other text is logged, cut to 20 characters.
    if (!text.empty()) spdlog::warn("amount '{}' is not a number, counted as 0", text.substr(0, 20));
    return 0;
  }
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "1e39" ends here, being above the largest float of about 3.4e38.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    spdlog::warn("amount '{}' is out of range, counted as 0", text.substr(0, 20));
    return 0;
  }
  return value;
}

std::string DataRules::AmountText(float value) {
  // Room for the widest float in plain notation (39 digits) and the longest shortest fraction.
  char buffer[128];
  // Without a precision argument to_chars writes the fewest digits that read back as the same
  // float.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool DataRules::IsAmountText(std::string_view text) {
  std::size_t at = 0;
  const std::size_t whole = SkipDigits(text, at);
  if (whole == 0 || whole > MAX_AMOUNT_DIGITS) return false;
  if (at == text.size()) return true;
  if (text[at] != '.') return false;
  ++at;
  const std::size_t fraction = SkipDigits(text, at);
  // "12.5" and "12.50" pass; "12." and "12.505" fail.
  return fraction >= 1 && fraction <= 2 && at == text.size();
}

bool DataRules::IsUserId(std::string_view text) {
  std::size_t at = 0;
  const std::size_t digits = SkipDigits(text, at);
  // Any 18-digit number fits a signed 64-bit integer.
  return digits >= 1 && digits <= MAX_USER_ID_DIGITS && at == text.size();
}

bool DataRules::IsMobileNumber(std::string_view text) {
  std::size_t at = 0;
  return SkipDigits(text, at) == MOBILE_DIGITS && at == text.size();
}

bool DataRules::IsSocialId(std::string_view text) {
  if (text.empty() || text.size() > MAX_SOCIAL_ID) return false;
  // Bytes above 127 fail whether char is signed or not: they are either negative or greater than
  // '~'.
  return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c <= '~'; });
}

}  // namespace ludo
