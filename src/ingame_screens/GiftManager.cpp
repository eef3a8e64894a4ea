#include "ingame_screens/GiftManager.h"

#include <spdlog/spdlog.h>

#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "ingame_screens/ButtonTap.h"
#include "ingame_screens/InGameUiManager.h"
#include "ingame_screens/TableMessage.h"
#include "platform/SoundManager.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "state/GlobalGameManager.h"

namespace ludo {

void GiftManager::Awake() {
  Node& root = GetNode();
  if (Node* back = root.FindDeep("Back"); back && back->Get<Button>())
    back->Get<Button>()->onClick.Subscribe([this] { OnClickOnButton("back"); });
  if (Node* gifts = root.FindDeep("Gifts")) {
    for (const auto& child : gifts->Children()) {
      Node* icon = child.get();
      if (Button* button = icon->Get<Button>()) button->onClick.Subscribe([this, icon] { OnClickOnGiftIcon(*icon); });
    }
  }
}

void GiftManager::OnClickOnButton(const std::string& eventName) {
  if (!TakeButtonTap()) return;
  if (eventName == "back") {
    if (InGameUiManager::instance) InGameUiManager::instance->DestroyOldScreen(InGameScreens::Gift);
  } else {
    spdlog::warn("UnHandlled Event found in GiftManager = {}", eventName);
  }
}

void GiftManager::OnClickOnGiftIcon(Node& giftIcon) {
  if (!TakeButtonTap()) return;
  const Image* image = giftIcon.Get<Image>();
  std::string giftName = image ? (image->picture ? image->picture->name : image->spriteName) : "";
  // The icon shows the resource "Gift/<name>"; the message carries the name alone.
  if (const auto slash = giftName.rfind('/'); slash != std::string::npos) giftName.erase(0, slash + 1);
  const PlayerScript* target = InGameManager::targetPlayerForGift;
  if (giftName.empty()) {
    spdlog::error("gift icon '{}' has no picture; nothing sent", giftIcon.Name());
  } else if (!target) {
    spdlog::error("no player chosen for the gift; nothing sent");
  } else {
    const std::string me = GlobalGameManager::instance ? GlobalGameManager::instance->playerPersonalDetails.userId : "";
    TableMessage::Send(TableMessage{me, target->playerDetails.userId, TableMessage::GIFT_IDENTIFIER_TEXT, giftName});
  }
  if (InGameUiManager::instance) InGameUiManager::instance->DestroyOldScreen(InGameScreens::Gift);
}

}  // namespace ludo
