#pragma once

#include "screenkit/MessagePopUp.h"

namespace ludo {

// The generic message of both scenes; the most recent one is reachable while it exists.
class MessageScript : public MessagePopUp {
 public:
  static MessageScript* instance;
  void Awake() override;
  void OnDestroy() override;

 protected:
  [[nodiscard]] InGameScreens ScreenType() const override { return InGameScreens::Message; }
};

}  // namespace ludo
