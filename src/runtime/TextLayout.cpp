#include "runtime/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/Utf8.h"

namespace ludo {
namespace {

using CodePoints = std::vector<char32_t>;

// A run of code points [from, to) of the text.
struct Run {
  std::size_t from = 0;
  std::size_t to = 0;
};

class Fitter {
 public:
  Fitter(const CodePoints& codePoints, float size, bool isBold, TextMeasure& metrics)
      : text(codePoints), fontSize(size), bold(isBold), measure(metrics) {}

  [[nodiscard]] std::string Encode(Run run, bool ellipsis) const {
    std::string out = EncodeUtf8(CodePoints(text.begin() + static_cast<std::ptrdiff_t>(run.from),
                                            text.begin() + static_cast<std::ptrdiff_t>(run.to)));
    if (ellipsis) out += TextLayout::ELLIPSIS;
    return out;
  }
  [[nodiscard]] float Width(Run run, bool ellipsis) const { return measure.Width(Encode(run, ellipsis), fontSize, bold); }

  // The most code points of `run`, from its start, that fit `width` (followed by an ellipsis when
  // asked); never fewer than `least`.
  [[nodiscard]] std::size_t Fitting(Run run, float width, bool ellipsis, std::size_t least) const {
    std::size_t low = least;  // fits, or is the least allowed
    std::size_t high = run.to - run.from;
    if (Width(run, ellipsis) <= width) return high;
    while (low + 1 < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (Width({run.from, run.from + middle}, ellipsis) <= width) {
        low = middle;
      } else {
        high = middle;
      }
    }
    return low;
  }

  // The first line of `run` at most `width` wide: up to the last space that lets it fit, or as
  // much of a word as fits when no space does. `next` is where the following line starts.
  [[nodiscard]] Run WrappedLine(Run run, float width, std::size_t& next) const {
    const std::size_t end = run.from + Fitting(run, width, false, 1);
    if (end >= run.to) {
      next = run.to;
      return run;
    }
    std::size_t space = end;
    while (space > run.from && text[space] != U' ') --space;
    if (space == run.from) {
      next = end;
      return {run.from, end};
    }
    next = space;
    while (next < run.to && text[next] == U' ') ++next;
    return {run.from, space};
  }

 private:
  const CodePoints& text;
  float fontSize;
  bool bold;
  TextMeasure& measure;
};

// The text up to MAX_TEXT_BYTES, cut between two characters.
std::string_view Bounded(std::string_view text) {
  if (text.size() <= TextLayout::MAX_TEXT_BYTES) return text;
  std::size_t end = TextLayout::MAX_TEXT_BYTES;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::vector<std::string> TextLayout::Fit(std::string_view text, float fontSize, bool bold, bool wrap, Box box,
                                         TextMeasure& measure) {
  const std::string_view bounded = Bounded(text);
  const CodePoints all = DecodeUtf8(bounded);
  const Fitter fitter(all, fontSize, bold, measure);
  const float lineHeight = measure.LineHeight(fontSize, bold);
  const std::size_t maxLines =
      box.height > 0 && lineHeight > 0
          ? std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(box.height / lineHeight + 0.01f)))
          : std::numeric_limits<std::size_t>::max();
  const bool wraps = wrap && box.width > 0;

  std::vector<Run> lines;
  bool more = false;  // text is left that the box has no line for
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = start;
    while (end < all.size() && all[end] != U'\n') ++end;
    const bool last = end >= all.size();
    // A newline that ends the text starts no line of its own.
    if (last && start == all.size() && start > 0) break;
    if (lines.size() == maxLines) {
      more = true;
      break;
    }
    if (!wraps || start == end) {
      lines.push_back({start, end});
    } else {
      for (std::size_t from = start; from < end;) {
        if (lines.size() == maxLines) {
          more = true;
          break;
        }
        std::size_t next = end;
        lines.push_back(fitter.WrappedLine({from, end}, box.width, next));
        from = next;
      }
    }
    if (last || more) break;
    start = end + 1;
  }

  more = more || bounded.size() < text.size();
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Run line = lines[i];
    const bool cutHere = more && i + 1 == lines.size();
    const bool tooWide = box.width > 0 && !wraps && fitter.Width(line, false) > box.width;
    if (!cutHere && !tooWide) {
      out.push_back(fitter.Encode(line, false));
    } else if (box.width > 0) {
      out.push_back(fitter.Encode({line.from, line.from + fitter.Fitting(line, box.width, true, 0)}, true));
    } else {
      out.push_back(fitter.Encode(line, true));
    }
  }
  return out;
}

std::string TextLayout::FitText(std::string_view text, float fontSize, bool bold, bool wrap, Box box,
                                TextMeasure& measure) {
  std::string joined;
  const std::vector<std::string> lines = Fit(text, fontSize, bold, wrap, box, measure);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  return joined;
}

}  // namespace ludo
