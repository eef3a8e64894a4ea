#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Event.h"
#include "runtime/PointerHandler.h"

namespace ludo {

class Node;
class Scrollbar;

// A list of items that scrolls by dragging. Items are the children of its "Content" child,
// stacked from the top (or the left) with the given spacing; the node's rectangle is the viewport.
class ScrollList : public Behaviour, public PointerHandler {
 public:
  enum class Direction : std::uint8_t { Vertical, Horizontal };

  Direction direction = Direction::Vertical;
  float spacing = 0;
  float padding = 0;
  Scrollbar* scrollbar = nullptr;
  Event<float> onScroll;  // normalised position, 0 at the start

  void Awake() override;
  void Configure(const TemplateProps& props) override;
  [[nodiscard]] Node& Content();
  // Places the items after they were added or removed, and keeps the offset within range.
  void Relayout();
  void Clear();
  [[nodiscard]] float Offset() const { return offset; }
  [[nodiscard]] float MaxOffset() const;
  [[nodiscard]] float NormalizedPosition() const;
  void SetNormalizedPosition(float position);

  [[nodiscard]] bool TakesDrag() const override { return true; }
  void OnPointerDown(Vec2 point) override;
  void OnPointerDrag(Vec2 point, Vec2 delta) override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

 private:
  void ApplyOffset();
  Node* content = nullptr;
  float offset = 0;
  float contentLength = 0;
  float dragStartOffset = 0;
};

}  // namespace ludo
