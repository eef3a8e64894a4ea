/*
 * Wires the gift icons and sends the tapped one to the chosen player. Awake gives each icon button
 * a handler holding its node; the tap takes the button lock, reads the gift's name from the node's
 * picture, asks the MatchController for the target and sends a TableMessage. A gift without a name
 * or a target is only logged, and the picker closes either way.
 */
#include "ingame_screens/GiftManager.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchController.h"
#include "screenkit/ButtonTap.h"
#include "ingame_screens/TableMessage.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

void GiftManager::Awake() {
  Node& root = GetNode();
  if (Node* back = root.FindDeep("Back"); back && back->Get<Button>())
    Listen(back->Get<Button>()->onClick, [this] { OnClickOnButton("back"); });
  if (Node* gifts = root.FindDeep("Gifts")) {
    for (const auto& child : gifts->Children()) {
      Node* icon = child.get();
      if (Button* button = icon->Get<Button>()) Listen(button->onClick, [this, icon] { OnClickOnGiftIcon(*icon); });
    }
  }
}

const ButtonTable<GiftManager>& GiftManager::Buttons() {
  static const ButtonTable<GiftManager> table{"GiftManager", {{"back", &GiftManager::OnClickOnBack}}};
  return table;
}

void GiftManager::OnClickOnButton(const std::string& eventName) {
  if (TakeButtonTap(Services())) Buttons().Dispatch(*this, eventName);
}

void GiftManager::OnClickOnBack() {
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->DestroyOldScreen(InGameScreens::Gift);
}

void GiftManager::OnClickOnGiftIcon(Node& giftIcon) {
  if (!TakeButtonTap(Services())) return;
  const Image* image = giftIcon.Get<Image>();
  // The picture's name wins over spriteName; an icon without an Image gives an empty name, which
  // is caught below. In "Gift/rose" the last slash is at index 4, so five characters are erased
  // and "rose" is left.
  std::string giftName = image ? (image->picture ? image->picture->name : image->spriteName) : "";
  // The icon shows the resource "Gift/<name>"; the message carries the name alone.
  if (const auto slash = giftName.rfind('/'); slash != std::string::npos) giftName.erase(0, slash + 1);
  const MatchController* match = Services().Lookup<MatchController>();
  const PlayerDetails* target = match ? match->GiftTarget() : nullptr;
  if (giftName.empty()) {
    spdlog::error("gift icon '{}' has no picture; nothing sent", giftIcon.Name());
  } else if (!target) {
    spdlog::error("no player chosen for the gift; nothing sent");
  } else {
    const GameState* game = Services().Lookup<GameState>();
    const std::string me = game ? game->playerPersonalDetails.userId : "";
    TableMessage::Send(Services(), TableMessage{me, target->userId, TableMessage::GIFT_IDENTIFIER_TEXT, giftName});
  }
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->DestroyOldScreen(InGameScreens::Gift);
}

}  // namespace ludo
