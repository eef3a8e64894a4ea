/*
 * Wires the picker's buttons on Awake and turns a tap into at most one chat message. Send and Back
 * go through OnClickOnButton and the Buttons table, phrases straight to OnClickOnChatTemplate;
 * both ways first ask TakeButtonTap. The resulting text goes through SendChat, and the picker then
 * closes.
 */
#include "ingame_screens/ChatManager.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "screenkit/ButtonTap.h"
#include "ingame_screens/TableMessage.h"
#include "runtime/Button.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/ServiceRegistry.h"
#include "runtime/Text.h"

namespace ludo {

void ChatManager::Awake() {
  Node& root = GetNode();
  if (Node* field = root.FindDeep("Input")) input = field->Get<InputField>();
  for (const char* name : {"Send", "Back"}) {
    Node* control = root.FindDeep(name);
    // A missing node or button is skipped, so a template may leave out either control.
    if (Button* button = control ? control->Get<Button>() : nullptr) {
      const std::string eventName = name == std::string("Send") ? "send" : "back";
      Listen(button->onClick, [this, eventName] { OnClickOnButton(eventName); });
    }
  }
  if (Node* phrases = root.FindDeep("Phrases")) {
    for (const auto& child : phrases->Children()) {
      Button* button = child->Get<Button>();
      Node* label = child->Find("Text");
      if (!button || !label || !label->Get<Text>()) continue;
      Text* text = label->Get<Text>();
      // The label is read at the tap, not here, so a phrase changed later is sent as it then
      // stands.
      Listen(button->onClick, [this, text] { OnClickOnChatTemplate(text->text); });
    }
  }
}

const ButtonTable<ChatManager>& ChatManager::Buttons() {
  static const ButtonTable<ChatManager> table{"ChatManager",
                                              {{"send", &ChatManager::OnClickOnSend}, {"back", &ChatManager::OnClickOnBack}}};
  return table;
}

void ChatManager::OnClickOnButton(const std::string& eventName) {
  if (TakeButtonTap(Services())) Buttons().Dispatch(*this, eventName);
}

void ChatManager::OnClickOnSend() {
  InGameShell* ui = Services().Lookup<InGameShell>();
  const std::string typed = input ? input->GetText() : std::string();
  // Nothing typed, or no input field at all, asks for a text and leaves the picker open.
  if (typed.empty()) {
    if (ui) ui->ShowMessage("Please enter any message to send", nullptr, "OK");
    return;
  }
  SendChat(typed);
  if (ui) ui->DestroyOldScreen(InGameScreens::Chat);
}

void ChatManager::OnClickOnBack() {
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->DestroyOldScreen(InGameScreens::Chat);
}

void ChatManager::OnClickOnChatTemplate(const std::string& templateText) {
  if (!TakeButtonTap(Services())) return;
  SendChat(templateText);
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->DestroyOldScreen(InGameScreens::Chat);
}

void ChatManager::SendChat(const std::string& text) {
  const GameState* game = Services().Lookup<GameState>();
  const std::string me = game ? game->playerPersonalDetails.userId : "";
  // Chat puts the player's own id in both id places; GiftManager puts the receiver's id in the
  // second.
  TableMessage::Send(Services(), TableMessage{me, me, TableMessage::MESSAGE_IDENTIFIER_TEXT, text});
}

}  // namespace ludo
