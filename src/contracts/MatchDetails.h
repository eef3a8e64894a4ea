#pragma once

#include <optional>
#include <string>
#include <vector>

#include "contracts/BoardColors.h"
#include "contracts/GameMode.h"
#include "contracts/PlayerDetails.h"

namespace ludo {

// The match being set up or played; field order is the stored order.
struct MatchDetails {
  std::string roomId;
  std::string tableId;
  std::vector<PlayerDetails> playerDetails;
  BoardColors userChoosenColor = BoardColors::BLUE;
  int numberOfPlayers = 2;
  std::string entryAmount = "0";
  std::string winnigAmount = "0";
  // Empty optional is "no list": the scene start clears it, the board build makes a new empty one.
  std::optional<std::vector<std::string>> winnersList;
  bool isQuickMode = false;
  bool isRoomCreator = false;
  GameMode gameMode = GameMode::OFFLINE;
  std::string remainingTime;
  int currentTournamentRound = 0;
  std::string RoomTime;
  std::string RoomType;
};

}  // namespace ludo
