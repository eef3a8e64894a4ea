#include "ingame_screens/ChatManager.h"

#include <spdlog/spdlog.h>

#include "ingame_screens/ButtonTap.h"
#include "ingame_screens/InGameUiManager.h"
#include "ingame_screens/TableMessage.h"
#include "platform/SoundManager.h"
#include "runtime/Button.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"

namespace ludo {

void ChatManager::Awake() {
  Node& root = GetNode();
  if (Node* field = root.FindDeep("Input")) input = field->Get<InputField>();
  for (const char* name : {"Send", "Back"}) {
    Node* control = root.FindDeep(name);
    if (Button* button = control ? control->Get<Button>() : nullptr) {
      const std::string eventName = name == std::string("Send") ? "send" : "back";
      button->onClick.Subscribe([this, eventName] { OnClickOnButton(eventName); });
    }
  }
  if (Node* phrases = root.FindDeep("Phrases")) {
    for (const auto& child : phrases->Children()) {
      Button* button = child->Get<Button>();
      Node* label = child->Find("Text");
      if (!button || !label || !label->Get<Text>()) continue;
      Text* text = label->Get<Text>();
      button->onClick.Subscribe([this, text] { OnClickOnChatTemplate(text->text); });
    }
  }
}

void ChatManager::OnClickOnButton(const std::string& eventName) {
  if (!TakeButtonTap()) return;
  InGameUiManager* ui = InGameUiManager::instance;
  if (eventName == "send") {
    const std::string typed = input ? input->GetText() : std::string();
    if (typed.empty()) {
      if (ui) ui->ShowMessage("Please enter any message to send", nullptr, "OK");
      return;
    }
    SendChat(typed);
    if (ui) ui->DestroyOldScreen(InGameScreens::Chat);
  } else if (eventName == "back") {
    if (ui) ui->DestroyOldScreen(InGameScreens::Chat);
  } else {
    spdlog::warn("UnHandlled Event found in ChatManager = {}", eventName);
  }
}

void ChatManager::OnClickOnChatTemplate(const std::string& templateText) {
  if (!TakeButtonTap()) return;
  SendChat(templateText);
  if (InGameUiManager::instance) InGameUiManager::instance->DestroyOldScreen(InGameScreens::Chat);
}

void ChatManager::SendChat(const std::string& text) {
  const std::string me = GlobalGameManager::instance ? GlobalGameManager::instance->playerPersonalDetails.userId : "";
  TableMessage::Send(TableMessage{me, me, TableMessage::MESSAGE_IDENTIFIER_TEXT, text});
}

}  // namespace ludo
