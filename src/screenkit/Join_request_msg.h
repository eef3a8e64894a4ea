#pragma once

#include "screenkit/MessagePopUp.h"

namespace ludo {

// The two-button prompt of a join request at a friends' table.
class Join_request_msg : public MessagePopUp {
 protected:
  [[nodiscard]] InGameScreens ScreenType() const override { return InGameScreens::JoinRequest_msg; }
};

}  // namespace ludo
