/*
 * Turns a press or drag into a value from 0 to 1 by placing the handle's centre under the pointer;
 * a press is handled as a drag without movement.
 */
#include "runtime/Scrollbar.h"

#include <algorithm>

#include "runtime/Node.h"
#include "runtime/TemplateProps.h"

namespace ludo {

void Scrollbar::SetValue(float newValue, bool notify) {
  newValue = std::clamp(newValue, 0.0f, 1.0f);
  if (newValue == value) return;
  value = newValue;
  if (notify) onValueChanged.Invoke(value);
}

void Scrollbar::Configure(const TemplateProps& props) {
  vertical = props.GetString("direction", "vertical") != "horizontal";
  handleSize = std::clamp(props.GetFloat("handleSize", handleSize), 0.01f, 1.0f);
  value = std::clamp(props.GetFloat("value", value), 0.0f, 1.0f);
}

void Scrollbar::OnPointerDown(Vec2 point) { OnPointerDrag(point, {}); }

void Scrollbar::OnPointerDrag(Vec2 point, Vec2) {
  const Rect bar = GetNode().WorldRect();
  // The centre travels only the part the handle leaves free: a bar 200 long with handle size 0.2
  // gives 160, from 80 before the middle to 80 after.
  const float length = (vertical ? bar.size.y : bar.size.x) * (1 - handleSize);
  if (length <= 0) return;
  const float start = vertical ? bar.center.y - length / 2 : bar.center.x - length / 2;
  SetValue(((vertical ? point.y : point.x) - start) / length);
}

}  // namespace ludo
