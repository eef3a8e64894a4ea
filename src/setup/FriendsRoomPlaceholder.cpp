/*
 * Logs the request and, when a menu is registered, shows the notice with an empty callback, so
 * confirming it triggers nothing more.
 */
#include "setup/FriendsRoomPlaceholder.h"

#include <spdlog/spdlog.h>

#include "contracts/MenuShell.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

void ShowFriendsRoomPlaceholder(const ServiceRegistry& services) {
  spdlog::info("private room asked for; the friends' table is not available yet");
  if (MenuShell* menu = services.Lookup<MenuShell>()) menu->ShowMessage(FRIENDS_ROOM_NOT_AVAILABLE, [] {});
}

}  // namespace ludo
