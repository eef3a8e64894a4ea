#pragma once

#include <map>
#include <string>

#include "runtime/Behaviour.h"
#include "runtime/Math.h"

namespace ludo {

class Node;
class PlayerScript;

// Chat bubbles over the seats and gifts flying between them during an online match.
class TableMessageDisplay : public Behaviour {
 public:
  static constexpr double BUBBLE_GROW_SECONDS = 0.4;
  static constexpr double BUBBLE_SHOWN_SECONDS = 3.0;
  static constexpr double BUBBLE_SHRINK_SECONDS = 0.5;
  static constexpr double BUBBLE_HIDE_DELAY = 0.6;
  static constexpr double GIFT_FLIGHT_SECONDS = 0.4;
  static constexpr double GIFT_SHOWN_SECONDS = 2.0;
  static constexpr int GIFT_LAYER = 1;

  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void ShowChat(PlayerScript& sender, std::string text);
  void ShowGift(PlayerScript& sender, PlayerScript& receiver, const std::string& giftName);

 private:
  Task AnimateBubble(Node* bubble, Vec2 normalScale);
  Task RemoveGiftLater(Node* layer, Node* gift);

  struct Bubble {
    // Taken the first time, so that a message arriving mid-animation does not keep a shrunk scale.
    Vec2 normalScale;
    TaskHandle task;
  };
  std::map<Node*, Bubble> bubbles;
};

}  // namespace ludo
