/*
 * Makes the message that woke last reachable through a static pointer.
 */
#include "screenkit/MessageScript.h"

namespace ludo {

MessageScript* MessageScript::instance = nullptr;

void MessageScript::Awake() {
  MessagePopUp::Awake();
  instance = this;
}

void MessageScript::OnDestroy() {
  // A newer message may have taken the pointer since, and an older one's end must not clear it.
  if (instance == this) instance = nullptr;
}

}  // namespace ludo
