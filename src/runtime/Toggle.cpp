/*
 * Keeps an on/off state, with taps and code changes both going through one setter that also
 * switches off group siblings.
 */
#include "runtime/Toggle.h"
#include "runtime/Node.h"
#include "runtime/TemplateProps.h"

namespace ludo {

void Toggle::Configure(const TemplateProps& props) {
  interactable = props.GetBool("interactable", interactable);
  group = props.GetString("group", group);
  // Written directly, so loading raises no event and leaves siblings alone.
  isOn = props.GetBool("isOn", isOn);
}

void Toggle::SetIsOn(bool value, bool notify) {
  if (value == isOn) return;
  isOn = value;
  if (isOn && !group.empty() && GetNode().Parent()) {
    for (const auto& sibling : GetNode().Parent()->Children()) {
      Toggle* other = sibling->Get<Toggle>();
      // The nested call passes false, so it never searches the group again. Siblings therefore
      // report their change before this toggle does.
      if (other && other != this && other->group == group) other->SetIsOn(false, notify);
    }
  }
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick() {
  if (!interactable || !IsActiveAndEnabled()) return;
  if (isOn && !group.empty()) return;
  SetIsOn(!isOn);
}

}  // namespace ludo
