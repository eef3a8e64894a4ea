#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

// The metrics of the font texts are drawn with, in the units of the box they are fitted into.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  [[nodiscard]] virtual float Width(std::string_view line, float fontSize, bool bold) = 0;
  [[nodiscard]] virtual float LineHeight(float fontSize, bool bold) = 0;
};

// Breaks a text into the lines its box shows: at newlines, and, when it wraps, at spaces (or
// inside a word too long for a line). Lines beyond the box's height are left out and the last line
// shown ends in an ellipsis; a line too wide for a box that does not wrap is cut the same way. So
// a text never reaches past its box, however long the text a server sends.
class TextLayout {
 public:
  static constexpr std::string_view ELLIPSIS = "\u2026";
  // No box shows more than this of a text; the rest is not even looked at.
  static constexpr std::size_t MAX_TEXT_BYTES = 4096;

  // A side of 0 leaves the text unbounded that way.
  struct Box {
    float width = 0;
    float height = 0;
  };

  [[nodiscard]] static std::vector<std::string> Fit(std::string_view text, float fontSize, bool bold, bool wrap,
                                                    Box box, TextMeasure& measure);
  // The lines of Fit joined by newlines, as a renderer that breaks only at newlines draws them.
  [[nodiscard]] static std::string FitText(std::string_view text, float fontSize, bool bold, bool wrap, Box box,
                                           TextMeasure& measure);
};

}  // namespace ludo
