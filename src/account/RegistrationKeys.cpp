/*
 * Turns key presses on the registration screen into the calls its buttons would make. Update
 * leaves early when nothing was pressed or something lies above, then hands digits and Backspace
 * to the OTP keypad of the sub-screen shown and Enter to RegistrationManager as a "submit" tap.
 * Digits go first, so a code completed in the same frame as Enter is submitted whole.
 */
#include "account/RegistrationKeys.h"

#include <string>

#include "account/OtpManager.h"
#include "account/RegistrationManager.h"
#include "runtime/Input.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

void RegistrationKeys::Update() {
  const Input& input = GetWorld().GetInput();
  if (input.KeysDown().empty()) return;
  const bool enter = input.GetKeyDown(Key::Enter);
  const bool backspace = input.GetKeyDown(Key::Backspace);
  RegistrationManager* registration = GetNode().Get<RegistrationManager>();
  if (!registration || !IsOnTop()) return;
  const RegistrationScreens shown = registration->CurrentScreen();
  Node* screen = registration->GetSubScreen(shown);
  // A focused field takes what is typed itself.
  if (OtpManager* otp = screen ? screen->Get<OtpManager>() : nullptr; otp && !GetWorld().FocusedInput()) {
    for (const Key key : input.KeysDown())
      for (char digit = '0'; digit <= '9'; ++digit)
        if (key == CharKey(digit)) otp->OnClickOnNumber(std::string(1, digit));
    if (backspace) otp->OnClickOnBack();
  }
  if (enter && screen) registration->OnClickOnButton("submit", shown);
}

// Walks up to the layer and its canvas, then looks for active children in the siblings listed
// after that layer. Earlier siblings don't count.
bool RegistrationKeys::IsOnTop() const {
  const Node* layer = GetNode().Parent();
  const Node* canvas = layer ? layer->Parent() : nullptr;
  if (!canvas) return true;
  bool above = false;
  for (const auto& sibling : canvas->Children()) {
    if (sibling.get() == layer) {
      above = true;
      continue;
    }
    if (!above) continue;
    for (const auto& open : sibling->Children())
      if (!open->IsDestroyed() && open->ActiveSelf()) return false;
  }
  return true;
}

}  // namespace ludo
