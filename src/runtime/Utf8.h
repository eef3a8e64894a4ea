#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ludo {

// Code points of UTF-8 text; a byte that does not start a valid sequence becomes U+FFFD.
[[nodiscard]] std::vector<char32_t> DecodeUtf8(std::string_view text);
[[nodiscard]] std::string EncodeUtf8(char32_t codePoint);
[[nodiscard]] std::string EncodeUtf8(const std::vector<char32_t>& codePoints);
[[nodiscard]] std::size_t Utf8Length(std::string_view text);

}  // namespace ludo
