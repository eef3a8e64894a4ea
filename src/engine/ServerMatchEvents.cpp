/*
 * Turns the server's event texts into changes of the running match. Each handler parses its text
 * first and drops what cannot be read, then acts through the manager, its seats or the matchmaking
 * screen. Table reports drive most of it: while the socket waits for an opponent they can start
 * the match, and once it runs they refresh the seats and pass the turn. Rolls and moves of the
 * local user are filtered out where the device has already dealt with them.
 */
#include "engine/ServerMatchEvents.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

#include "contracts/InGameShell.h"
#include "contracts/MatchMakingScreen.h"
#include "contracts/MatchSocket.h"
#include "contracts/MatchState.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/ServerDiceRecord.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

std::string ServerMatchEvents::GetPlayerIdWhosTurn(const std::vector<ServerPlayerEntry>& data) {
  for (const ServerPlayerEntry& entry : data)
    if (entry.isturn) return entry.userId;
  return {};
}

std::string ServerMatchEvents::CheckWinnerId(const std::vector<ServerPlayerEntry>& data) {
  for (const ServerPlayerEntry& entry : data)
    if (entry.isWin) return entry.userId;
  return {};
}

MatchMakingScreen* ServerMatchEvents::MatchMaking() const { return manager.Services().Find<MatchMakingScreen>(); }

// Without a MatchState nobody counts as the local user, so the events of every id are then handled
// as another player's.
bool ServerMatchEvents::IsLocalUser(const std::string& userId) const {
  MatchState* state = manager.State();
  return state && userId == state->UserId();
}

// The steps run in a fixed order: dice evidence, winner, start of the match, seat data, and last
// the turn. The turn comes after the seat data so that it is switched with lives and token
// positions already up to date.
void ServerMatchEvents::OnPlayerDataFound(const std::string& serverResponse) {
  const std::optional<std::vector<ServerPlayerEntry>> data = MatchEventData::ReadPlayerObjects(serverResponse);
  if (!data) return;
  // Done before the socket state is looked at, so dice data is recorded even from a report that is
  // otherwise ignored.
  if (ServerDiceRecord* serverDice = manager.ServerDice()) serverDice->OnPlayerData(serverResponse);
  const std::string winner = CheckWinnerId(*data);
  if (!winner.empty()) {
    MatchDetails& match = manager.Match();
    if (!match.winnersList) match.winnersList = std::vector<std::string>{};
    // Reports can name the same winner repeatedly; the search keeps the id in the list once.
    if (std::find(match.winnersList->begin(), match.winnersList->end(), winner) == match.winnersList->end())
      match.winnersList->push_back(winner);
    manager.ShowWinnerScreen();
  }
  MatchSocket* socket = manager.Socket();
  // With no socket the state is Null, which matches neither branch below, so the report goes no
  // further.
  const SocketState state = socket ? socket->GetSocketState() : SocketState::Null;
  if (state == SocketState::WaitingForOpponent) {
    if (MatchMakingScreen* screen = MatchMaking()) {
      screen->OnPlayerDataFound(serverResponse);
      screen->SetMessage("Waiting For Opponent");
    }
    // The first entry's flag speaks for the whole table. After a successful start the same report
    // runs on into the seat data and the turn, so the new table does not have to wait for the next
    // one.
    if (data->empty() || !data->front().isStart || !StartServerMatch(*data)) return;
  } else if (state != SocketState::Game_Running) {
    return;
  }
  ReadPlayerData(*data);
  // A server may go on with the others without a word to the user it dropped; the report
  // itself says so, and the user must not be left watching a table they no longer play at.
  if (winner.empty() && state == SocketState::Game_Running && LeavesTheUserOut(*data)) {
    OnLocalPlayerOut();
    return;
  }
  manager.SwitchTurn(false, GetPlayerIdWhosTurn(*data));
}

bool ServerMatchEvents::LeavesTheUserOut(const std::vector<ServerPlayerEntry>& data) const {
  // A report without the user's entry says nothing about them: damaged reports lose entries too.
  for (const ServerPlayerEntry& entry : data) {
    if (!IsLocalUser(entry.userId)) continue;
    // The search is case-sensitive, so "Inactive" does not pass as "Active". A missing life count
    // is no evidence of being out: an active entry with 0 lives is out, one without a count is
    // not.
    return entry.status.find("Active") == std::string::npos || (entry.totalLifes && *entry.totalLifes <= 0);
  }
  return false;
}

void ServerMatchEvents::OnLocalPlayerOut() {
  if (isLocalUserOut || manager.IsGameEnded() || IsDeviceMode(manager.Mode())) return;
  // Set before the screen is opened, so further reports of the same kind stop at the guard above.
  isLocalUserOut = true;
  spdlog::info("the user is out of the match");
  if (PlayerScript* me = manager.GetMyPlayerObject()) me->OnPlayerLeft();
  manager.ShowWinnerScreen();
}

bool ServerMatchEvents::StartServerMatch(const std::vector<ServerPlayerEntry>& data) {
  if (data.size() < 2 || data.size() > 4) {
    spdlog::error("match start with {} players dropped", data.size());
    return false;
  }
  spdlog::info("started table {} with {} players", data.front().tableId, data.size());
  if (MatchSocket* socket = manager.Socket()) socket->SetTableId(data.front().tableId);
  MatchDetails& match = manager.Match();
  // The server decides the table size; seating a different count would put a player twice.
  if (match.numberOfPlayers != static_cast<int>(data.size())) {
    spdlog::warn("table has {} players, {} were asked for", data.size(), match.numberOfPlayers);
    match.numberOfPlayers = static_cast<int>(data.size());
    // The records are filled by position in the report and entries past the end are skipped, so
    // there must be one for each player. If 4 were asked for and 2 came, the list shrinks to two
    // blank records.
    manager.GetTokenPos().playerTokenPosData.assign(data.size(), PlayerTokenData{});
  }
  // Emptied first because the details held so far describe the table that was asked for, not the
  // one the server seated.
  match.playerDetails.clear();
  for (const ServerPlayerEntry& entry : data) {
    PlayerDetails player;
    player.userId = entry.userId;
    player.userName = entry.userName;
    player.playerLife = entry.totalLifes.value_or(0);
    player.profileUrl = entry.image;
    player.Score = entry.Score.value_or("");
    player.isOneKill = entry.isOneKill.value_or(0) > 0;
    player.isBot = entry.isBot;
    match.playerDetails.push_back(std::move(player));
  }
  if (MatchState* state = manager.State()) state->SetMatchDetails(match);
  manager.Init(match);
  manager.DownloadPictures();
  if (MatchMakingScreen* screen = MatchMaking()) screen->Close();
  return true;
}

// Seats are found by user id but token records by position in the report, so the two need not
// share an index. Optional fields that are absent leave the earlier values in place.
void ServerMatchEvents::ReadPlayerData(const std::vector<ServerPlayerEntry>& data) {
  TokenPos& tokenPos = manager.GetTokenPos();
  for (std::size_t i = 0; i < data.size(); ++i) {
    const ServerPlayerEntry& entry = data[i];
    PlayerScript* seat = manager.GetPlayerObject(entry.userId);
    if (seat) {
      if (entry.totalLifes) seat->playerDetails.playerLife = *entry.totalLifes;
      if (entry.isOneKill) seat->SetIsOneKill(*entry.isOneKill > 0);
      if (entry.Score) seat->SetScore(*entry.Score);
      // Runs even when the report has no life count, showing the stored one again.
      seat->UpdateLife(seat->playerDetails.playerLife);
    }
    if (entry.status.find("Active") == std::string::npos) {
      if (seat) seat->OnPlayerLeft();
      // The token record of a player who is not active keeps its last positions.
      continue;
    }
    if (i >= tokenPos.playerTokenPosData.size()) continue;
    PlayerTokenData& record = tokenPos.playerTokenPosData[i];
    record.userId = entry.userId;
    if (!entry.fourToken) continue;
    for (std::size_t k = 0; k < entry.fourToken->size(); ++k)
      record.tokenPos[k] = {(*entry.fourToken)[k].tokenIndex, (*entry.fourToken)[k].position};
  }
}

void ServerMatchEvents::OnMatchStartCountDownFound(const std::string& serverResponse) {
  MatchMakingScreen* screen = MatchMaking();
  if (!screen) return;
  const std::optional<double> seconds = MatchEventData::ReadNumber(serverResponse);
  if (!seconds) {
    spdlog::warn("matchmaking countdown without a number dropped");
    return;
  }
  if (*seconds > 0) {
    // Shown as whole seconds: the server's own text could be "1e+308" or a megabyte of digits.
    if (*seconds > InGameManager::MAX_MATCH_MAKING_SECONDS) {
      spdlog::warn("matchmaking countdown of {} s is no wait; dropped", *seconds);
      return;
    }
    // Rounding up keeps the display from reaching zero while time remains: 4.2 is shown as 5 and
    // 0.3 as 1.
    screen->SetRemainingTime("00:" + std::to_string(static_cast<long long>(std::ceil(*seconds))));
    return;
  }
  screen->SetMessage("Opponent waiting time out.");
  if (MatchSocket* socket = manager.Socket()) socket->LeaveTable();
  // Truncation lets any value above -1 up to 0 count as zero, so -0.5 brings the walk-over message
  // while -1 goes to the delayed return below.
  if (manager.Mode() == GameMode::TOURNAMENT && std::trunc(*seconds) == 0) {
    if (InGameShell* ui = manager.Services().Lookup<InGameShell>()) {
      ui->ShowMessage("Opponent not found, but don't worry you will be considered as a winner for this round.",
                      manager.Owned([this] { manager.LoadMainMenu(InGameShell::LUDO_MENU_SCREEN); }), "OK");
      return;
    }
    spdlog::warn("no screen manager for the tournament walk-over message");
  }
  // Also taken by a tournament that found no screen manager, so the user still gets back to the
  // menu.
  manager.Invoke(InGameManager::MATCH_MAKING_LEAVE_DELAY, [this] { manager.LoadMainMenu(InGameShell::LUDO_MENU_SCREEN); });
}

void ServerMatchEvents::OnPlayerTurnCountDownFound(const std::string& serverResponse) {
  PlayerScript* current = manager.GetCurrentPlayer();
  if (!current) return;
  if (const std::optional<double> seconds = MatchEventData::ReadNumber(serverResponse)) {
    // Limited before the narrowing to float, which could not hold every double: 1e300 becomes 1000
    // and -50 becomes -1.
    current->ShowRemainingTime(static_cast<float>(std::clamp(*seconds, -1.0, 1000.0)));
  } else {
    spdlog::warn("turn countdown without a number dropped");
  }
}

void ServerMatchEvents::OnDiceResultFound(const std::string& serverResponse) {
  const std::optional<ServerDiceResult> roll = MatchEventData::ReadDiceResult(serverResponse);
  if (!roll) return;
  // Under server dice the user's own roll comes back like everybody's and is the one shown.
  ServerDiceRecord* serverDice = manager.ServerDice();
  const bool serverRolls = serverDice && serverDice->InUse();
  // Recorded before the seat is looked up, so a roll for an id without a seat still enters the
  // evidence.
  if (serverRolls) serverDice->OnDiceResult(*roll);
  if (!serverRolls && IsLocalUser(roll->userId)) return;
  if (PlayerScript* seat = manager.GetPlayerObject(roll->userId)) seat->OnDiceRollEventFound(roll->diceNumber);
}

void ServerMatchEvents::OnTokenMoveEventFound(const std::string& serverResponse) {
  const std::optional<ServerTokenMove> move = MatchEventData::ReadTokenMove(serverResponse);
  // Unlike rolls, the user's own moves are skipped under server dice as well.
  if (!move || IsLocalUser(move->userId)) return;
  if (PlayerScript* seat = manager.GetPlayerObject(move->userId)) seat->OnTokenMoveEventFound(move->tokenIndex, move->diceNum);
}

void ServerMatchEvents::OnBotFound(const std::string& serverResponse) {
  // Any text without "Yes", an empty one included, clears the flag.
  manager.SetBotWinner(MatchEventData::ReadText(serverResponse).find("Yes") != std::string::npos);
}

void ServerMatchEvents::OnMessageFound(const std::string& serverResponse) {
  const std::optional<ServerTableMessage> message = MatchEventData::ReadTableMessage(serverResponse);
  if (!message || IsLocalUser(message->from)) return;
  manager.ShowMessageAndChat(message->from, message->to, message->title, message->desc);
}

}  // namespace ludo
