#pragma once

#include <string>

#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"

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
  [[nodiscard]] static const ButtonTable<ChatManager>& Buttons();
  void OnClickOnSend();
  void OnClickOnBack();
  void SendChat(const std::string& text);
  InputField* input = nullptr;
};

}  // namespace ludo
