#pragma once

namespace ludo {

// Unicode decimal digits (every script's 0..9) and letters, for the form input rules.
[[nodiscard]] bool IsUnicodeDigit(char32_t c);
// Letters of any script; marks that join letters (vowel signs of Indic scripts) count as letters
// too, so that a name written in such a script is one word.
[[nodiscard]] bool IsUnicodeLetter(char32_t c);
[[nodiscard]] constexpr bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
[[nodiscard]] constexpr bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace ludo
