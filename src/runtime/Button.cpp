#include "runtime/Button.h"
#include "runtime/TemplateProps.h"

namespace ludo {

void Button::Configure(const TemplateProps& props) { interactable = props.GetBool("interactable", interactable); }

void Button::OnPointerDown(Vec2) { pressed = interactable; }

void Button::OnPointerUp(Vec2) { pressed = false; }

void Button::OnPointerClick() {
  if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

}  // namespace ludo
