#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/Letterbox.h"
#include "runtime/Clock.h"
#include "runtime/Math.h"

namespace ludo {

class Node;
class Text;
class World;

// A rectangle of window pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  [[nodiscard]] bool Empty() const { return w <= 0 || h <= 0; }
  [[nodiscard]] bool Intersects(const PixelRect& other) const;
  [[nodiscard]] PixelRect Union(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

// Which parts of the window a frame must draw again: each node of the draw list is described by
// what it looks like (a hash of everything that changes its pixels) and the pixels it may touch;
// against the last frame's descriptions, a node that changed, appeared, went away or changed its
// stacking dirties where it was and where it is. Knows nothing of the drawing library: the front
// end measures texts for it.
class ChangeTracker {
 public:
  // Beyond this many separate patches one frame repaints their union instead.
  static constexpr std::size_t MAX_PATCHES = 8;
  static constexpr Micros CARET_BLINK = 500'000;

  // Width and height in pixels of the text as drawn: fitted to its box of `boxPixels`, at its size
  // times `pixelScale`.
  using TextMeasure = std::function<Vec2(const Text& text, Vec2 boxPixels, float pixelScale)>;

  struct Record {
    const Node* node = nullptr;
    std::uint64_t look = 0;
    PixelRect bounds;
    bool blinks = false;  // a focused field, whose caret blinks
  };

  explicit ChangeTracker(TextMeasure measureText) : measure(std::move(measureText)) {}

  [[nodiscard]] Record Describe(const World& world, const Node& node, const Letterbox& box) const;
  // The patches to draw again, from this frame's records against the last ones kept.
  [[nodiscard]] std::vector<PixelRect> FindChanges(const std::vector<Record>& records) const;
  void Keep(std::vector<Record> records) { last = std::move(records); }
  [[nodiscard]] const std::vector<Record>& Last() const { return last; }

  // Adds the rectangle to the patches, joining it with every patch it touches.
  static void AddPatch(std::vector<PixelRect>& patches, PixelRect rect);
  // An input field's caret blinks on the clock.
  [[nodiscard]] static bool CaretVisible(const World& world);
  // When the frame of the records kept changes by itself on the world's clock: the next blink of a
  // focused field's caret, NEVER when nothing of it changes.
  [[nodiscard]] Micros NextChangeTime(const World& world) const;

 private:
  TextMeasure measure;
  std::vector<Record> last;
};

}  // namespace ludo
