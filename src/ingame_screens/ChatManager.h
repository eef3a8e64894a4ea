#pragma once

#include <string>

#include "runtime/Behaviour.h"

namespace ludo {

class InputField;

// The chat picker: a typed text ("Input", sent with "Send") or a ready-made phrase (the buttons
// under "Phrases", each with a "Text" child) goes to the table; "Back" closes it.
class ChatManager : public Behaviour {
 public:
  void Awake() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void OnClickOnButton(const std::string& eventName);
  void OnClickOnChatTemplate(const std::string& templateText);

 private:
  // False (and a log line) while the in-game buttons are locked; otherwise clicks and locks.
  void SendChat(const std::string& text);
  InputField* input = nullptr;
};

}  // namespace ludo
