/*
 * Works out which window pixels differ between two frames, so that only those need drawing again.
 * Describe reduces a node to a hash of its look and a pixel box, FindChanges compares new records
 * with those in last, and AddPatch merges the resulting boxes into a short list. Comparing does
 * not update last, which must still hold the previous frame's records at that point. A focused
 * input field also changes with time alone, which NextChangeTime reports.
 */
#include "app/ChangeTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <unordered_map>

#include "runtime/Image.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace ludo {

namespace {

// FNV-1a over the bytes of each value, to compare frames without keeping them.
class Hasher {
 public:
  // Hashes the raw bytes, so T must be trivially copyable and free of padding, whose stray bytes
  // could make equal values look different.
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  }
  void Add(const std::string& text) {
    for (unsigned char b : text) hash = (hash ^ b) * 1099511628211ull;
    // The length closes each string, so "ab" then "c" does not feed the same bytes as "a" then
    // "bc".
    Add(text.size());
  }
  [[nodiscard]] std::uint64_t Value() const { return hash; }

 private:
  std::uint64_t hash = 14695981039346656037ull;
};

}  // namespace

// The comparisons are strict: rectangles that merely share an edge do not intersect. AddPatch
// widens one side by a pixel to catch those.
bool PixelRect::Intersects(const PixelRect& other) const {
  if (Empty() || other.Empty()) return false;
  return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
}

PixelRect PixelRect::Union(const PixelRect& other) const {
  if (Empty()) return other;
  if (other.Empty()) return *this;
  const int left = std::min(x, other.x);
  const int top = std::min(y, other.y);
  const int right = std::max(x + w, other.x + other.w);
  const int bottom = std::max(y + h, other.y + other.h);
  return {left, top, right - left, bottom - top};
}

// Derived from the clock alone, so drawing and change detection agree without a stored state. At
// 2.5 blink periods the division gives 2, which is even, and the caret shows.
bool ChangeTracker::CaretVisible(const World& world) { return (world.GetClock().Now() / CARET_BLINK) % 2 == 0; }

Micros ChangeTracker::NextChangeTime(const World& world) const {
  const bool blinking = std::any_of(last.begin(), last.end(), [](const Record& r) { return r.blinks; });
  if (!blinking) return Scheduler::NEVER;
  // The start of the next blink period: at 2.5 periods this returns 3, the moment CaretVisible
  // flips. It is always later than now, even exactly on a boundary.
  return (world.GetClock().Now() / CARET_BLINK + 1) * CARET_BLINK;
}

ChangeTracker::Record ChangeTracker::Describe(const World& world, const Node& node, const Letterbox& box) const {
  Record record;
  record.node = &node;
  Hasher h;
  h.Add(box.scale);
  h.Add(box.offset);
  h.Add(node.WorldPosition());
  h.Add(node.WorldScale());
  h.Add(node.WorldRotation());
  h.Add(node.WorldAlpha());
  h.Add(node.size);
  bool drawn = false;
  Vec2 reach{0, 0};  // extra half-extent in pixels of a text wider or taller than its rectangle
  const float pixelScale = box.scale * std::abs(node.WorldScale().y);
  if (const Image* image = node.Get<Image>(); image && image->IsActiveAndEnabled()) {
    drawn = true;
    // The address tells one picture from another, and the revision catches a picture redrawn in
    // place at the same address.
    h.Add(image->picture.get());
    if (image->picture) h.Add(image->picture->revision);
    h.Add(image->spriteName);
    h.Add(image->color);
    h.Add(image->fillAmount);
    h.Add(image->fillMethod);
    h.Add(image->cornerRadius);
    h.Add(image->preserveAspect);
  }
  if (const Text* text = node.Get<Text>(); text && text->IsActiveAndEnabled() && !text->text.empty()) {
    drawn = true;
    h.Add(text->text);
    h.Add(text->color);
    h.Add(text->fontSize);
    h.Add(text->alignment);
    h.Add(text->bold);
    h.Add(text->wrap);
    if (measure) reach = measure(*text, node.WorldRect().size * box.scale, pixelScale);
  }
  if (const InputField* field = node.Get<InputField>(); field && field->IsActiveAndEnabled()) {
    drawn = true;
    h.Add(field->GetText());
    h.Add(field->placeholder);
    const bool focused = field->IsFocused();
    record.blinks = record.blinks || focused;
    h.Add(focused);
    // Hashed only while focused, so the blink does not dirty fields that show no caret.
    if (focused) h.Add(CaretVisible(world));
  }
  record.look = h.Value();
  // A node that draws nothing keeps its default bounds but still has a look, so one that has just
  // been hidden differs from its old record and its former box is redrawn.
  if (!drawn) return record;
  // The axis-aligned box around the turned rectangle, widened by any overflowing text.
  const Rect rect = node.WorldRect();
  const Vec2 center = box.ToWindow(rect.center);
  const Vec2 size = rect.size * box.scale;
  const float radians = node.WorldRotation() * static_cast<float>(std::numbers::pi) / 180;
  const float c = std::abs(std::cos(radians));
  const float sn = std::abs(std::sin(radians));
  // The 2 leaves a margin for soft edges and rounding. An unturned 100 by 20 box centred at (200,
  // 100) gets half sizes 52 and 12, so its bounds start at (148, 88) and measure 105 by 25.
  const float halfW = std::max((size.x * c + size.y * sn) / 2, reach.x + reach.y * sn) + 2;
  const float halfH = std::max((size.x * sn + size.y * c) / 2, reach.y + reach.x * sn) + 2;
  record.bounds = {static_cast<int>(std::floor(center.x - halfW)), static_cast<int>(std::floor(center.y - halfH)),
                   static_cast<int>(std::ceil(2 * halfW)) + 1, static_cast<int>(std::ceil(2 * halfH)) + 1};
  return record;
}

void ChangeTracker::AddPatch(std::vector<PixelRect>& patches, PixelRect rect) {
  if (rect.Empty()) return;
  // The search restarts after each merge because the larger rectangle may now reach patches
  // already passed over. Growing by one pixel also joins patches that only touch: {0,0,10,10} and
  // {10,0,5,5} become {0,0,15,10}.
  for (bool joined = true; joined;) {
    joined = false;
    for (auto it = patches.begin(); it != patches.end(); ++it) {
      const PixelRect grown{it->x - 1, it->y - 1, it->w + 2, it->h + 2};
      if (!grown.Intersects(rect)) continue;
      rect = rect.Union(*it);
      patches.erase(it);
      joined = true;
      break;
    }
  }
  patches.push_back(rect);
  // Past the limit, one box around everything replaces the list, trading some extra pixels for
  // fewer patches.
  if (patches.size() <= MAX_PATCHES) return;
  PixelRect all = patches.front();
  for (const PixelRect& r : patches) all = all.Union(r);
  patches.assign(1, all);
}

std::vector<PixelRect> ChangeTracker::FindChanges(const std::vector<Record>& records) const {
  // Nodes are matched by identity: one that changed, appeared or went away dirties where it was
  // and where it is. Of the nodes that stayed, those kept in order are a rising run of their old
  // places; any pair whose stacking flipped holds one node off that run, and its patches cover
  // every pixel where the two meet.
  std::vector<PixelRect> patches;
  std::unordered_map<const Node*, std::size_t> before;
  before.reserve(last.size());
  for (std::size_t i = 0; i < last.size(); ++i) before.emplace(last[i].node, i);
  std::vector<bool> kept(last.size(), false);
  std::size_t highest = 0;
  bool any = false;
  for (const Record& record : records) {
    const auto it = before.find(record.node);
    if (it == before.end()) {
      AddPatch(patches, record.bounds);
      continue;
    }
    const std::size_t i = it->second;
    kept[i] = true;
    // With old order A, B, C and new order C, A, B, C sets highest to 2, so A and B fall off the
    // run and are redrawn although their looks are unchanged. C needs no patch of its own.
    const bool inOrder = !any || i > highest;
    if (inOrder) {
      highest = i;
      any = true;
    }
    if (inOrder && last[i].look == record.look) continue;
    AddPatch(patches, record.bounds);
    // Both boxes are added because a node that moved must also be erased from its old place.
    AddPatch(patches, last[i].bounds);
  }
  // Nodes without a new record have gone, and what lay beneath them has to be drawn again.
  for (std::size_t i = 0; i < last.size(); ++i)
    if (!kept[i]) AddPatch(patches, last[i].bounds);
  return patches;
}

}  // namespace ludo
