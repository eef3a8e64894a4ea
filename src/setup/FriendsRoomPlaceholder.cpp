#include "setup/FriendsRoomPlaceholder.h"

#include <spdlog/spdlog.h>

#include "menu/MainMenuController.h"

namespace ludo {

void ShowFriendsRoomPlaceholder() {
  spdlog::info("private room asked for; the friends' table is not available yet");
  if (MainMenuController::instance) MainMenuController::instance->ShowMessage(FRIENDS_ROOM_NOT_AVAILABLE, [] {});
}

}  // namespace ludo
