#pragma once

#include <string>

#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"

namespace ludo {

class Node;

// The gift picker: a tap on an icon (the buttons under "Gifts", whose picture names the gift)
// sends that gift to the seat last chosen as gift target; "Back" closes it.
class GiftManager : public Behaviour {
 public:
  void Awake() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void OnClickOnButton(const std::string& eventName);
  void OnClickOnGiftIcon(Node& giftIcon);

 private:
  [[nodiscard]] static const ButtonTable<GiftManager>& Buttons();
  void OnClickOnBack();
};

}  // namespace ludo
