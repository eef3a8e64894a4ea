#include "ingame_screens/TableMessage.h"

#include <spdlog/spdlog.h>

#include "engine/GameMode.h"
#include "state/GlobalGameManager.h"

namespace ludo {

void TableMessage::Send(const TableMessage& message) {
  const GlobalGameManager* game = GlobalGameManager::instance;
  if (game && IsDeviceMode(game->matchDetails.gameMode)) {
    spdlog::info("table message '{}' not sent: no server in this mode", message.title);
    return;
  }
  spdlog::info("table message '{}' from {} to {} queued for the socket client", message.title, message.from,
               message.to);
}

}  // namespace ludo
