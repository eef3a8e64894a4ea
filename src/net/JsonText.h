#pragma once

#include <string>
#include <string_view>

namespace ludo {

// The value as a JSON string literal, quotes included: quote, backslash and control characters
// escaped, every other byte (UTF-8 included) kept as it is.
[[nodiscard]] std::string QuoteJson(std::string_view value);

// The JSON text in pure ASCII: every non-ASCII character of the UTF-8 text becomes a \uXXXX escape
// (a surrogate pair above U+FFFF), so servers that expect ASCII still get every character. Bytes
// that are not UTF-8 become \ufffd. In a valid JSON text such characters only occur inside
// strings, where the escape means the same character.
[[nodiscard]] std::string EscapeNonAscii(std::string_view jsonText);

}  // namespace ludo
