#pragma once

#include <string>

#include "contracts/BoardColors.h"
#include "runtime/Picture.h"

namespace ludo {

// One player of the match; field order is the stored order.
struct PlayerDetails {
  // How a computer player of the game server is shown beside its name.
  static constexpr const char* COMPUTER_LABEL = "Computer";

  std::string userId;
  std::string userName;
  PicturePtr profileImage;  // run-time only, empty until downloaded
  BoardColors boardColor = BoardColors::BLUE;
  bool isPlayerLeft = false;
  int playerLife = 0;
  std::string profileUrl;
  bool isOneKill = false;
  std::string Score;
  bool isBot = false;  // run-time only: the server seats a computer player here
};

}  // namespace ludo
