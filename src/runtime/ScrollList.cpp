/*
 * Scrolls by shifting one content node against a fixed viewport. Relayout stacks the items and
 * measures their total length, which sets how far the offset may go, so it must run after items
 * change. Dragging, setting a position, clearing and relayout all end in ApplyOffset, which moves
 * the content and tells the scrollbar and listeners.
 */
#include "runtime/ScrollList.h"

#include <algorithm>

#include "runtime/Node.h"
#include "runtime/Scrollbar.h"
#include "runtime/TemplateProps.h"

namespace ludo {

void ScrollList::Awake() { static_cast<void>(Content()); }

void ScrollList::Configure(const TemplateProps& props) {
  direction = props.GetString("direction", "vertical") == "horizontal" ? Direction::Horizontal : Direction::Vertical;
  spacing = props.GetFloat("spacing", spacing);
  padding = props.GetFloat("padding", padding);
}

Node& ScrollList::Content() {
  if (!content) {
    content = GetNode().Find("Content");
    if (!content) content = &GetNode().AddChild("Content");
  }
  return *content;
}

void ScrollList::Clear() {
  for (const auto& child : Content().Children()) child->Destroy();
  offset = 0;
  contentLength = 0;
  ApplyOffset();
}

void ScrollList::Relayout() {
  Node& items = Content();
  const bool vertical = direction == Direction::Vertical;
  const Vec2 viewport = GetNode().size;
  float cursor = padding;
  for (const auto& child : items.Children()) {
    if (child->IsDestroyed() || !child->ActiveSelf()) continue;
    const float length = vertical ? child->size.y : child->size.x;
    if (vertical) {
      // Positions are centres measured from the viewport's middle. With a height of 300, padding
      // 10, spacing 5 and items 40 long, the first sits at -150 + 10 + 20 = -120 and the second at
      // -75.
      child->localPosition = {0, -viewport.y / 2 + cursor + length / 2};
    } else {
      child->localPosition = {-viewport.x / 2 + cursor + length / 2, 0};
    }
    cursor += length + spacing;
  }
  // Takes back the spacing added after the last item; an empty list could otherwise go below 0
  // when spacing exceeds twice the padding.
  contentLength = std::max(0.0f, cursor - spacing + padding);
  items.size = vertical ? Vec2{viewport.x, contentLength} : Vec2{contentLength, viewport.y};
  offset = std::clamp(offset, 0.0f, MaxOffset());
  ApplyOffset();
}

float ScrollList::MaxOffset() const {
  const float viewport = direction == Direction::Vertical ? GetNode().size.y : GetNode().size.x;
  return std::max(0.0f, contentLength - viewport);
}

float ScrollList::NormalizedPosition() const {
  const float max = MaxOffset();
  return max > 0 ? offset / max : 0;
}

void ScrollList::SetNormalizedPosition(float position) {
  offset = std::clamp(position, 0.0f, 1.0f) * MaxOffset();
  ApplyOffset();
}

void ScrollList::OnPointerDown(Vec2) { dragStartOffset = offset; }

void ScrollList::OnPointerDrag(Vec2, Vec2 delta) {
  const float moved = direction == Direction::Vertical ? delta.y : delta.x;
  // `delta` counts from the press, not from the last move, so it is applied to the offset saved
  // there.
  offset = std::clamp(dragStartOffset - moved, 0.0f, MaxOffset());
  ApplyOffset();
}

void ScrollList::ApplyOffset() {
  Node& items = Content();
  items.localPosition = direction == Direction::Vertical ? Vec2{0, -offset} : Vec2{-offset, 0};
  // Set without notifying, so a listener that scrolls this list from the bar is not called back.
  if (scrollbar) scrollbar->SetValue(NormalizedPosition(), false);
  onScroll.Invoke(NormalizedPosition());
}

}  // namespace ludo
