#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "contracts/PlayerProgressData.h"
#include "runtime/Picture.h"

namespace ludo {

// Stateless helpers of the forms and screens: the input checks (plain true or false; the screen
// chooses the message), the player level, win and loss totals, server date parsing, order ids,
// money formatting and picture copies.
class Utility {
 public:
  using DateTime = std::chrono::system_clock::time_point;

  [[nodiscard]] static bool IsValidMobileNo(std::string_view text);
  [[nodiscard]] static bool IsValidUserName(std::string_view text);
  [[nodiscard]] static bool IsValidPassword(std::string_view text);
  [[nodiscard]] static bool IsValidEmailId(std::string_view text);
  [[nodiscard]] static bool IsValidAdharNo(std::string_view text);
  [[nodiscard]] static bool IsValidPanNo(std::string_view text);
  [[nodiscard]] static bool IsValidAccountNo(std::string_view text);
  [[nodiscard]] static bool IsValidAccountHolderName(std::string_view text);
  [[nodiscard]] static bool IsValidIFSC(std::string_view text);
  [[nodiscard]] static bool IsValidBannkName(std::string_view text);
  [[nodiscard]] static bool IsValidbankAddress(std::string_view text);

  // Exactly two decimals: 12.5 -> "12.50".
  [[nodiscard]] static std::string ParseFloatIntoString(double value);
  [[nodiscard]] static std::string ParseFloatIntoString(float value);

  // Element 0 the level (from 1), element 1 the fraction of the way to the next level.
  [[nodiscard]] static std::array<float, 2> GetUserLevel(const PlayerProgressData& progress);
  [[nodiscard]] static int GetTotalWinMatches(const PlayerProgressData::Table& winMatches);
  [[nodiscard]] static int GetTotalLoseMatches(const PlayerProgressData::Table& winMatches);

  // "YYYY-MM-DD" (or with "/"), plus "H:M:S"; a time of fewer parts gives the date alone.
  // No value when the date itself cannot be read.
  [[nodiscard]] static std::optional<DateTime> ParseTime(std::string_view dateInString, std::string_view timeInString);

  // An order id for payments ("A") and withdrawals ("B"): prefix, the signed-in user's id, random
  // digits and letters up to the limit.
  [[nodiscard]] static std::string GetOrderId(std::string_view prefixName, std::string_view userId, int charLimit);
  [[nodiscard]] static std::string GetOrderId(std::string_view prefixName, std::string_view userId, int charLimit,
                                              std::mt19937& random);
  // The order-id alphabet: "a".."v", "x", "y", "z", "z" for 0..25 (there is no "w").
  [[nodiscard]] static char GetCharacterAtIndex(int index);

  [[nodiscard]] static PicturePtr DuplicateTexture(const PicturePtr& picture);
};

}  // namespace ludo
