/*
 * Closes an overlay from its root or "Back" button, by hiding it through its ScreenScript or else
 * destroying its node.
 */
#include "screenkit/DismissibleScreen.h"

#include "screenkit/ButtonTap.h"
#include "screenkit/ScreenScript.h"
#include "runtime/Button.h"
#include "runtime/Node.h"

namespace ludo {

void DismissibleScreen::Awake() {
  Node& root = GetNode();
  for (Node* control : {&root, root.FindDeep("Back")})
    if (Button* button = control ? control->Get<Button>() : nullptr) Listen(button->onClick, [this] { Close(); });
}

void DismissibleScreen::Close() {
  // A tap while the buttons are locked leaves the overlay open.
  if (!TakeButtonTap(Services())) return;
  if (ScreenScript* script = GetNode().Get<ScreenScript>()) {
    script->ToggleScreen(false);
  } else {
    GetNode().Destroy();
  }
}

}  // namespace ludo
