#include "state/CharacterClass.h"

#include <algorithm>
#include <iterator>

namespace ludo {

namespace {

// The first code point of each run of ten decimal digits (general category Nd).
constexpr char32_t DIGIT_RUNS[] = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,  0x0C66,
    0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,
    0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,
    0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0,
    0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x16A60,
    0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E950, 0x1FBF0};

}  // namespace

bool IsUnicodeDigit(char32_t c) {
  auto it = std::upper_bound(std::begin(DIGIT_RUNS), std::end(DIGIT_RUNS), c);
  if (it == std::begin(DIGIT_RUNS)) return false;
  return c - *(it - 1) < 10;
}

bool IsUnicodeLetter(char32_t c) {
  if (c < 0x80) return IsAsciiLetter(c);
  if (c < 0x100) return (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0xAA || c == 0xB5 || c == 0xBA;
  if (IsUnicodeDigit(c)) return false;
  // Without full tables, the blocks that hold only punctuation, symbols, spaces, combining
  // diacritics on their own, private use or non-characters are what is not a letter.
  const bool notLetter = (c >= 0x0300 && c <= 0x036F) || (c >= 0x2000 && c <= 0x2BFF) ||
                         (c >= 0x3000 && c <= 0x303F) || (c >= 0xD800 && c <= 0xF8FF) ||
                         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE30 && c <= 0xFE4F) ||
                         (c >= 0xFF00 && c <= 0xFF20) || (c >= 0x1F000 && c <= 0x1FAFF) || c >= 0xF0000 ||
                         c == 0xFFFD || c == 0xFEFF;
  return !notLetter;
}

}  // namespace ludo
