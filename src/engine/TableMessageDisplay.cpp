/*
 * Shows short-lived messages over the table: a chat bubble at the sender's seat and a gift picture
 * that flies from one seat to another. Each call sets its nodes up at once and leaves the timing
 * to a coroutine, which later hides the bubble or destroys the gift. A bubble's full scale and
 * running task are remembered per node, so a new message can take over from an unfinished one.
 */
#include "engine/TableMessageDisplay.h"

#include <spdlog/spdlog.h>

#include "contracts/InGameShell.h"
#include "engine/PlayerScript.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/Text.h"
#include "runtime/Tweens.h"
#include "runtime/World.h"

namespace ludo {
namespace {

// A seat's gift point is where its turn timer bar sits.
Vec2 GiftPoint(const PlayerScript& seat) {
  const Image* bar = seat.GetTimerBar();
  return bar ? bar->GetNode().WorldPosition() : seat.GetNode().WorldPosition();
}

}  // namespace

void TableMessageDisplay::ShowChat(PlayerScript& sender, std::string text) {
  Node* bubble = sender.GetMessagePopUp();
  if (!bubble) return;
  auto [it, added] = bubbles.try_emplace(bubble, Bubble{bubble->localScale, {}});
  // Without this stop, a message sent 2 seconds after another would be hidden by the first one's
  // timer 1.6 seconds later.
  StopTask(it->second.task);
  KillTweens(*bubble);
  if (bubble->ChildCount() > 0)
    if (Text* label = bubble->Child(0)->Get<Text>()) label->text = std::move(text);
  it->second.task = StartTask(AnimateBubble(bubble, it->second.normalScale));
}

Task TableMessageDisplay::AnimateBubble(Node* bubble, Vec2 normalScale) {
  bubble->localScale = {0, 0};
  bubble->SetActive(true);
  TweenScale(*bubble, normalScale, BUBBLE_GROW_SECONDS);
  co_await WaitForSeconds(BUBBLE_SHOWN_SECONDS);
  TweenScale(*bubble, {0, 0}, BUBBLE_SHRINK_SECONDS);
  // Waiting 0.6 seconds against a 0.5-second shrink lets the tween finish before the node is
  // hidden and its scale put back.
  co_await WaitForSeconds(BUBBLE_HIDE_DELAY);
  bubble->SetActive(false);
  bubble->localScale = normalScale;
}

void TableMessageDisplay::ShowGift(PlayerScript& sender, PlayerScript& receiver, const std::string& giftName) {
  InGameShell* ui = Services().Lookup<InGameShell>();
  Node* layer = ui ? ui->GetLayer(GIFT_LAYER) : nullptr;
  if (!layer) {
    spdlog::warn("gift '{}' not shown: no screen layer for it", giftName);
    return;
  }
  Node* gift = GetWorld().Instantiate(ui->GetGiftObject(), *layer);
  if (!gift) return;
  if (Image* picture = gift->Get<Image>()) picture->SetPicture(GetWorld().GetResources().GetPicture("Gift/" + giftName));
  gift->SetWorldPosition(GiftPoint(sender));
  gift->localScale = {0, 0};
  TweenScale(*gift, {1, 1}, GIFT_FLIGHT_SECONDS);
  TweenMoveWorld(*gift, GiftPoint(receiver), GIFT_FLIGHT_SECONDS);
  // The 2-second wait starts together with the 0.4-second flight, so the gift rests at the
  // receiver for about 1.6 seconds.
  StartTask(RemoveGiftLater(layer, gift));
}

Task TableMessageDisplay::RemoveGiftLater(Node* layer, Node* gift) {
  co_await WaitForSeconds(GIFT_SHOWN_SECONDS);
  // The screens may have cleared the layer meanwhile; only a gift still there is ours to remove.
  for (const auto& child : layer->Children())
    if (child.get() == gift && !gift->IsDestroyed()) gift->Destroy();
}

}  // namespace ludo
