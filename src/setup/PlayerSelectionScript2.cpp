/*
 * Rewrites the stored match record as a free two-player table and then loads the in-game scene, so
 * the record is in place before the load begins.
 */
#include "setup/PlayerSelectionScript2.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/MenuShell.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

void PlayerSelectionScript2::Start() {
  GameState* game = Services().Lookup<GameState>();
  MenuShell* menu = Services().Lookup<MenuShell>();
  if (!game || !menu) {
    spdlog::error("practice quick start: no game state or menu");
    return;
  }
  // Starts from the stored record, so fields not set below, such as the game mode, keep their
  // values.
  MatchDetails match = game->GetMatchDetails();
  match.numberOfPlayers = 2;
  match.userChoosenColor = BoardColors::BLUE;
  match.roomId.clear();
  match.entryAmount = "0";
  match.winnigAmount = "0";
  game->SetMatchDetails(match);
  menu->LoadInGameScene();
}

}  // namespace ludo
