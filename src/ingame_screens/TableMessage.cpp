#include "ingame_screens/TableMessage.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/MatchController.h"
#include "contracts/MatchSocket.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

void TableMessage::Send(const ServiceRegistry& services, const TableMessage& message) {
  const GameState* game = services.Lookup<GameState>();
  if (!game || IsDeviceMode(game->matchDetails.gameMode)) {
    spdlog::info("table message '{}' not sent: no server in this mode", message.title);
    return;
  }
  MatchSocket* socket = services.Find<MatchSocket>();
  if (!socket) {
    spdlog::error("table message '{}' not sent: no game-server client", message.title);
    return;
  }
  // The relay of our own message comes back from the server and is ignored, so it is shown now.
  if (MatchController* match = services.Lookup<MatchController>())
    match->ShowMessageAndChat(message.from, message.to, message.title, message.desc);
  socket->SendMessage(message.to, message.title, message.desc);
}

}  // namespace ludo
