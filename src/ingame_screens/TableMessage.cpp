#include "ingame_screens/TableMessage.h"

#include <spdlog/spdlog.h>

#include "contracts/GameMode.h"
#include "engine/InGameManager.h"
#include "contracts/MatchSocket.h"
#include "runtime/World.h"
#include "state/GlobalGameManager.h"

namespace ludo {

void TableMessage::Send(const TableMessage& message) {
  const GlobalGameManager* game = GlobalGameManager::instance;
  if (!game || IsDeviceMode(game->matchDetails.gameMode)) {
    spdlog::info("table message '{}' not sent: no server in this mode", message.title);
    return;
  }
  MatchSocket* socket = game->GetWorld().Services().Find<MatchSocket>();
  if (!socket) {
    spdlog::error("table message '{}' not sent: no game-server client", message.title);
    return;
  }
  // The relay of our own message comes back from the server and is ignored, so it is shown now.
  if (InGameManager::instance)
    InGameManager::instance->ShowMessageAndChat(message.from, message.to, message.title, message.desc);
  socket->SendMessage(message.to, message.title, message.desc);
}

}  // namespace ludo
