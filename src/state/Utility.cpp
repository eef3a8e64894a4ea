/*
 * Tests typed texts such as phone numbers and e-mail addresses, writes amounts with two decimals,
 * derives a level from match counters, reads dates and builds order ids. The validators judge only
 * the shape of a text and measure it through Length, not by its bytes. The level and the win and
 * loss totals read the same counters but count different modes. The shorter GetOrderId passes one
 * generator, kept for the whole process, to the longer one, which does the work.
 */
#include "state/Utility.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <spdlog/spdlog.h>
#include <vector>

#include "runtime/Utf8.h"
#include "state/CharacterClass.h"

namespace ludo {

namespace {

std::size_t Length(std::string_view text) { return Utf8Length(text); }

// An empty text passes, since there is no character to fail the test, so callers pair this with a
// length check.
template <typename Predicate>
bool All(std::string_view text, Predicate predicate) {
  const std::vector<char32_t> chars = DecodeUtf8(text);
  return std::all_of(chars.begin(), chars.end(), predicate);
}

// Whether the text holds somewhere `count` ASCII characters in a row that all pass the test.
template <typename Predicate>
bool HasRun(std::string_view text, std::size_t count, Predicate predicate) {
  std::size_t run = 0;
  for (char c : text) {
    // The step through unsigned char keeps bytes above 127 from turning into huge values. A
    // failing byte restarts the count: looking for three letters, "AB1CDE" counts 1, 2, 0, 1, 2, 3
    // and succeeds.
    run = predicate(static_cast<char32_t>(static_cast<unsigned char>(c))) ? run + 1 : 0;
    if (run >= count) return true;
  }
  return false;
}

// The whole text must be the number: "", " 5", "+5" and "5x" all fail. After a failure out may
// still have changed, as "5x" sets it to 5 first.
bool ParseNumber(std::string_view text, int& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Losses add points as well, only at their own rate. With rates 5, 4 and 3, two classic wins, one
// quick win and three losses give 10 + 4 + 9 = 23.
int ModePoints(const PlayerProgressData& p, GameMode mode, int classicWin, int quickWin, int lose) {
  return classicWin * p.Counter(mode, MatchCounters::ClassicWin) + quickWin * p.Counter(mode, MatchCounters::QuickWin) +
         lose * (p.Counter(mode, MatchCounters::ClassicLose) + p.Counter(mode, MatchCounters::QuickLose));
}

// Each counter is divided on its own and rounded down, so three classic and three quick wins give
// 1 + 1 = 2, not 3.
int DeviceModePoints(const PlayerProgressData& p, GameMode mode) {
  return p.Counter(mode, MatchCounters::ClassicWin) / 2 + p.Counter(mode, MatchCounters::QuickWin) / 2 +
         p.Counter(mode, MatchCounters::ClassicLose) / 4 + p.Counter(mode, MatchCounters::QuickLose) / 4;
}

// OFFLINE and LOCAL_PLAYER are left out of the win and loss totals, though GetUserLevel does count
// them.
constexpr GameMode SERVER_MODES[] = {GameMode::ONLINE, GameMode::PlAY_WITH_FRIENDS, GameMode::TOURNAMENT};

int SumOver(const PlayerProgressData::Table& table, MatchCounters a, MatchCounters b) {
  int sum = 0;
  for (GameMode mode : SERVER_MODES) {
    // The enumerator values serve directly as row and column numbers, so their numbering must stay
    // in step with the table.
    const auto& row = table[static_cast<std::size_t>(mode)];
    sum += row[static_cast<std::size_t>(a)] + row[static_cast<std::size_t>(b)];
  }
  return sum;
}

}  // namespace

bool Utility::IsValidMobileNo(std::string_view text) { return Length(text) == 10 && All(text, IsUnicodeDigit); }

bool Utility::IsValidUserName(std::string_view text) { return Length(text) >= 1 && All(text, IsUnicodeLetter); }

bool Utility::IsValidPassword(std::string_view text) { return Length(text) > 2; }

bool Utility::IsValidEmailId(std::string_view text) {
  const std::size_t at = text.find('@');
  // Exactly one '@' is accepted and never as the first character, so the text is not empty when
  // front() and back() are used below.
  if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos || at == 0) return false;
  const std::string_view domain = text.substr(at + 1);
  if (Length(domain) <= 5 || domain.find('.') == std::string_view::npos) return false;
  const std::vector<char32_t> chars = DecodeUtf8(text);
  if (!IsUnicodeLetter(chars.front())) return false;
  const bool allowed = std::all_of(chars.begin(), chars.end(), [](char32_t c) {
    return IsUnicodeLetter(c) || IsUnicodeDigit(c) || c == '.' || c == '@' || c == '_';
  });
  if (!allowed) return false;
  for (std::string_view bad : {"..", ".@", "@.", "._."})
    if (text.find(bad) != std::string_view::npos) return false;
  return text.back() != '.';
}

bool Utility::IsValidAdharNo(std::string_view text) { return Length(text) == 12 && All(text, IsUnicodeDigit); }

bool Utility::IsValidPanNo(std::string_view text) {
  // The runs may stand anywhere in the ten characters. "ABCDE1234F" passes; "ABCD12345F" fails
  // because only four letters stand in a row.
  return Length(text) == 10 && HasRun(text, 5, IsAsciiLetter) && HasRun(text, 4, IsAsciiDigit) &&
         HasRun(text, 1, IsAsciiLetter);
}

bool Utility::IsValidAccountNo(std::string_view text) { return Length(text) > 5 && All(text, IsUnicodeDigit); }

bool Utility::IsValidAccountHolderName(std::string_view text) { return Length(text) > 5; }

bool Utility::IsValidIFSC(std::string_view text) {
  const std::size_t length = Length(text);
  return length >= 6 && length <= 11;
}

bool Utility::IsValidBannkName(std::string_view text) { return Length(text) >= 1; }

bool Utility::IsValidbankAddress(std::string_view text) { return Length(text) > 4; }

std::string Utility::ParseFloatIntoString(double value) {
  char buffer[64];
  const int written = std::snprintf(buffer, sizeof buffer, "%.2f", value);
  if (written < 0) return "0.00";
  // A value too large for the buffer is still whole: the digits come from a second, exact pass.
  if (static_cast<std::size_t>(written) >= sizeof buffer) {
    // snprintf returns the length without its terminator, so one more character is reserved for it
    // and removed again afterwards.
    std::string big(static_cast<std::size_t>(written) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%.2f", value);
    big.pop_back();
    return big;
  }
  return std::string(buffer, static_cast<std::size_t>(written));
}

std::string Utility::ParseFloatIntoString(float value) { return ParseFloatIntoString(static_cast<double>(value)); }

// Returns the level and the share of the next one already earned, at 25 points a level. Twelve
// classic wins in ONLINE make 60 points: two passes lead to level 3, and the 10 left over give
// 0.4.
std::array<float, 2> Utility::GetUserLevel(const PlayerProgressData& progress) {
  float points = 0;
  points += static_cast<float>(ModePoints(progress, GameMode::ONLINE, 5, 4, 3));
  points += static_cast<float>(ModePoints(progress, GameMode::TOURNAMENT, 8, 7, 5));
  points += static_cast<float>(ModePoints(progress, GameMode::PlAY_WITH_FRIENDS, 5, 4, 3));
  points += static_cast<float>(DeviceModePoints(progress, GameMode::OFFLINE));
  points += static_cast<float>(DeviceModePoints(progress, GameMode::LOCAL_PLAYER));

  float level = 1;
  int pass = 0;
  for (; pass < 100; ++pass) {
    if (points < 25) break;
    points -= 25;
    level += 1;
  }
  // The passes stop at 100, which holds the level at 101. The points left then stay in the second
  // value, which can exceed 1: 2600 points leave 100, returned as 4.
  if (pass == 100) spdlog::warn("Loop going in infinite loop GetUserLevel.while ");
  return {level, points / 25};
}

int Utility::GetTotalWinMatches(const PlayerProgressData::Table& winMatches) {
  return SumOver(winMatches, MatchCounters::ClassicWin, MatchCounters::QuickWin);
}

int Utility::GetTotalLoseMatches(const PlayerProgressData::Table& winMatches) {
  return SumOver(winMatches, MatchCounters::ClassicLose, MatchCounters::QuickLose);
}

// A bad date gives no value, but a bad or missing time still gives the date at midnight, so
// callers cannot tell that case from a real midnight.
std::optional<Utility::DateTime> Utility::ParseTime(std::string_view dateInString, std::string_view timeInString) {
  using namespace std::chrono;
  // The server writes ISO dates, sometimes with a time or zone after them, which is not used.
  const std::string_view datePart = dateInString.substr(0, std::min<std::size_t>(dateInString.size(), 10));
  int y = 0, m = 0, d = 0;
  // Both separators must be the same, so "2024-05/09" is refused.
  const bool separated = datePart.size() == 10 && (datePart[4] == '-' || datePart[4] == '/') && datePart[7] == datePart[4];
  if (!separated || !ParseNumber(datePart.substr(0, 4), y) || !ParseNumber(datePart.substr(5, 2), m) ||
      !ParseNumber(datePart.substr(8, 2), d)) {
    spdlog::error("date is not in a known format: '{}'", dateInString.substr(0, 40));
    return std::nullopt;
  }
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // Well-formed numbers can still name no real day, such as 2023-02-30.
  if (!ymd.ok()) {
    spdlog::error("date does not exist: '{}'", datePart);
    return std::nullopt;
  }
  const DateTime date = sys_days{ymd};

  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = timeInString.find(':', start);
    // An empty time text still yields one empty part, which the count check below turns into
    // midnight. Parts after the third are ignored.
    parts.push_back(timeInString.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  int h = 0, min = 0, s = 0;
  // Seconds must be whole: "26.5" is not fully consumed by ParseNumber, so a fraction has to be
  // cut off before the call.
  if (parts.size() < 3 || !ParseNumber(parts[0], h) || !ParseNumber(parts[1], min) || !ParseNumber(parts[2], s)) {
    spdlog::warn("Format exception found time is in not in correct format = {}", timeInString.substr(0, 40));
    return date;
  }
  return date + hours{h} + minutes{min} + seconds{s};
}

std::string Utility::GetOrderId(std::string_view prefixName, std::string_view userId, int charLimit) {
  // Only unpredictable digits are wanted of it, so every caller of the process may share it.
  static std::mt19937 random{std::random_device{}()};
  return GetOrderId(prefixName, userId, charLimit, random);
}

std::string Utility::GetOrderId(std::string_view prefixName, std::string_view userId, int charLimit,
                                std::mt19937& random) {
  // With "ORD", "12345" and a limit of 12, eight characters are taken and four are free, which
  // become two digits and two letters.
  std::string id = std::string(prefixName) + std::string(userId);
  int free = charLimit - static_cast<int>(id.size());
  if (free < -1) {
    // The six characters that end one before the end; a shorter id keeps what it has there.
    const std::size_t end = id.size() - 1;
    const std::size_t begin = end >= 6 ? end - 6 : 0;
    // A joined text of 15 characters with a limit of 12 keeps the six at positions 8 to 13; the
    // six then free become two digits and four letters.
    id = id.substr(begin, end - begin);
    free = charLimit - 6;
  }
  std::uniform_int_distribution<int> letter(0, 25);
  std::uniform_int_distribution<int> digit(0, 9);
  // With one or two places free only letters are added, and with none the joined text is returned
  // as it is.
  if (free - 2 <= 0) {
    for (int i = 0; i < free; ++i) id += GetCharacterAtIndex(letter(random));
    return id;
  }
  for (int i = 0; i < 2; ++i) id += static_cast<char>('0' + digit(random));
  for (int i = 0; i < free - 2; ++i) id += GetCharacterAtIndex(letter(random));
  return id;
}

// An index outside the range is accepted: below 0 it gives 'a' and above 23 it gives 'z', so the
// result is always a lowercase letter.
char Utility::GetCharacterAtIndex(int index) {
  if (index <= 0) return 'a';
  if (index <= 21) return static_cast<char>('a' + index);
  if (index == 22) return 'x';
  if (index == 23) return 'y';
  return 'z';
}

// The result is a separate object with its own owner count, built by Picture's copy constructor;
// null gives null.
PicturePtr Utility::DuplicateTexture(const PicturePtr& picture) {
  if (!picture) return nullptr;
  return std::make_shared<Picture>(*picture);
}

}  // namespace ludo
