/*
 * Checks how a text is broken into lines and shortened with an ellipsis to fit a box, using a
 * measure with fixed sizes so that the expected lines can be worked out by hand. A table of cases
 * runs through Fit, which returns the lines. A second test goes past the byte limit, where the
 * text is cut before any layout, and also uses FitText, which returns one string.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/TextLayout.h"
#include "runtime/Utf8.h"

namespace ludo {
namespace {

// Every character (the ellipsis too) is 10 units wide and a line 20 high, whatever the size.
struct FixedWidth : TextMeasure {
  float Width(std::string_view line, float, bool) override { return 10.0f * static_cast<float>(Utf8Length(line)); }
  float LineHeight(float, bool) override { return 20; }
};

// Lines(2) gives "l1\nl2": the newline goes before each line but the first, so none trails at the
// end.
std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "\n" : "") + std::string("l") + std::to_string(i);
  return text;
}

TEST(TextLayoutTest, TextsAreBrokenIntoTheLinesTheirBoxShows) {
  struct Case {
    const char* what;
    std::string text;
    bool wrap;
    // Width, then height; a zero leaves that direction unbounded, so {50, 0} limits the width
    // alone.
    TextLayout::Box box;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a text that fits", "hello", true, {100, 20}, {"hello"}},
      {"wrapped at spaces", "aa bb cc", true, {50, 100}, {"aa bb", "cc"}},
      {"a word longer than a line is broken", "abcdefghijkl", true, {50, 100}, {"abcde", "fghij", "kl"}},
      {"newlines are kept, a last one adds no line", "a\n\nb\n", true, {50, 100}, {"a", "", "b"}},
      {"lines past the box end with an ellipsis", Lines(4), true, {100, 40}, {"l1", "l2\u2026"}},
      {"a 5,000-line notice shows what fits", Lines(5000), true, {100, 60}, {"l1", "l2", "l3\u2026"}},
      {"the ellipsis takes room of the last line", "aaaaa bbbbb ccccc", true, {50, 40}, {"aaaaa", "bbbb\u2026"}},
      {"a box under one line high still shows one", "aa bb", true, {30, 10}, {"aa\u2026"}},
      {"a line too wide for a box that does not wrap", "abcdefghijkl", false, {50, 0}, {"abcd\u2026"}},
      {"characters, not bytes, are measured", "\u00e9\u00e9\u00e9 \u00e9\u00e9", true, {30, 100},
       {"\u00e9\u00e9\u00e9", "\u00e9\u00e9"}},
      {"no box bounds nothing", "abcdefghijkl\nm", true, {0, 0}, {"abcdefghijkl", "m"}},
  };
  FixedWidth measure;
  for (const Case& c : cases)
    EXPECT_EQ(TextLayout::Fit(c.text, 24, false, c.wrap, c.box, measure), c.lines) << c.what;
}

// A megabyte from a server is laid out from its first few kilobytes only, cut between characters.
TEST(TextLayoutTest, AHugeTextIsCutBeforeItIsLaidOut) {
  FixedWidth measure;
  const std::string huge(1 << 20, 'x');
  // Without wrapping and with an empty box, nothing but the byte limit can shorten the text.
  const std::vector<std::string> unbounded = TextLayout::Fit(huge, 24, false, false, {}, measure);
  ASSERT_EQ(unbounded.size(), 1u);
  EXPECT_EQ(unbounded[0], std::string(TextLayout::MAX_TEXT_BYTES, 'x') + "\u2026");

  std::string accents;
  while (accents.size() < TextLayout::MAX_TEXT_BYTES + 10) accents += "\u00e9";
  // The leading "x" moves the two-byte characters to odd offsets, so a limit of an even number of
  // bytes falls in the middle of one.
  const std::string cut = TextLayout::FitText("x" + accents, 24, false, false, {}, measure);
  // Five bytes are the two of the last accent and the three of the ellipsis.
  EXPECT_EQ(cut.substr(cut.size() - 5), "\u00e9\u2026") << "no character is cut in half";
  const std::vector<char32_t> characters = DecodeUtf8(cut);
  // U+FFFD is Unicode's replacement for malformed input and the source text has none, so finding
  // one would mean a split character.
  EXPECT_EQ(std::find(characters.begin(), characters.end(), U'\uFFFD'), characters.end());
}

}  // namespace
}  // namespace ludo
