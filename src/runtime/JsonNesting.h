#pragma once

#include <cstddef>
#include <string_view>

namespace ludo {

// Outside JSON is parsed only when its arrays and objects nest no deeper than this: the answers
// and events the client reads nest a handful of levels, and a document nested a million levels
// deep would otherwise cost seconds of the main thread to parse and to free.
inline constexpr std::size_t MAX_JSON_NESTING = 64;

// Whether the arrays and objects of a JSON text nest at most `maxDepth` levels, found by one pass
// over the text that skips strings. A text that is not JSON may pass; the parser then refuses it.
[[nodiscard]] bool JsonNestsWithin(std::string_view text, std::size_t maxDepth = MAX_JSON_NESTING);

}  // namespace ludo
