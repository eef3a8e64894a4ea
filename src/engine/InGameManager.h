#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/DiceNumber.h"
#include "engine/LudoBoard.h"
#include "engine/MatchDetails.h"
#include "engine/PlayersOnSamePos.h"
#include "engine/Random.h"
#include "engine/TokenPos.h"
#include "runtime/Behaviour.h"
#include "runtime/Event.h"

namespace ludo {

class MatchState;
class MatchUi;
class MatchSocket;
class Node;
class PlayerScript;
class Text;
class TokenScript;

// The spine of the in-game scene: completes the match record, builds the board, runs the turn
// loop of the device modes, records finishers and ends the match.
class InGameManager : public Behaviour {
 public:
  static constexpr double RESULT_DELAY = 2.0;
  static constexpr double REGROUP_DELAY = 0.1;
  static constexpr double TOKEN_CELEBRATION_SECONDS = 2.0;

  static InGameManager* instance;
  static Event<std::string> UpdateBalanceEvent;
  static PlayerScript* targetPlayerForGift;
  // Delay before server-reported positions are applied after a turn switch; raised for good the
  // first time a token moves, so that a running move is not overtaken by a stale report.
  static double positionCheckDelay;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void Init(const MatchDetails& matchDetails);
  [[nodiscard]] PlayerScript* GetPlayerObject(const std::string& userId) const;
  [[nodiscard]] PlayerScript* GetMyPlayerObject();
  void SwitchTurn(bool isPlayAgain, std::string userIdWhosTurn);
  [[nodiscard]] PlayerScript* GetNextTurn();
  void ResetAllPlayersTurn();
  void OnPlayerWin(const std::string& playerId);
  void ShowWinnerScreen();
  void ShowWinning();
  void ShowTokenWinAnimation();
  void StopGame();
  void LoadMainMenu(int mainMenuScreen);

  // Regroups the tokens on shared cells after the usual short delay, or at once.
  void ValidateTokensOnSamePos();
  void ManagePlayersOnSamePos();
  [[nodiscard]] std::vector<TokenScript*> GetTokensAtPos(int globalPos) const;
  void SyncTokenPos();

  [[nodiscard]] bool IsGameEnded() const { return isGameEnded; }
  [[nodiscard]] bool IsBotWinner() const { return isBotWinner; }
  void SetBotWinner(bool value) { isBotWinner = value; }
  [[nodiscard]] PlayerScript* GetCurrentPlayer() const { return currentPlayer; }
  [[nodiscard]] const std::array<PlayerScript*, 4>& GetAllPlayers() const { return playersScript; }
  [[nodiscard]] bool IsBoardInitialised() const { return isBoardInitialised; }
  [[nodiscard]] MatchDetails& Match();
  [[nodiscard]] GameMode Mode() const { return mode; }
  [[nodiscard]] Random& GetRandom() { return *random; }
  [[nodiscard]] MatchUi* Ui() const;
  [[nodiscard]] MatchState* State() const;
  [[nodiscard]] MatchSocket* Socket() const;
  [[nodiscard]] TokenPos& GetTokenPos() { return tokenPos; }
  [[nodiscard]] const std::vector<PlayersOnSamePos>& LastGrouping() const { return dummyPlayersOnSamePos; }
  [[nodiscard]] int SeatIndexOf(const PlayerScript* seat) const;

  // For observers of the match (the simulator, statistics): a seat's turn began; a seat's roll
  // reached it.
  Event<int> TurnStarted;
  Event<int, DiceNumber> DiceRolled;

 private:
  Task WaitAndSwitchTurn(bool isPlayAgain, std::string userIdWhosTurn);
  Task ShowTokenCelebration();
  Task LeaveTable(int mainMenuScreen);
  void InitializeBoard(MatchDetails& matchDetails);
  void AdjustBackground();
  void AdjustUIPos();
  [[nodiscard]] int IndexOfLocalUser(const MatchDetails& matchDetails) const;
  void BuildDevicePlayers(MatchDetails& matchDetails, bool namesFromSetup) const;

  std::array<PlayerScript*, 4> playersScript{};
  std::array<Node*, 4> playerBoardUI{};
  std::array<Text*, 4> playerBoardscore_text{};
  PlayerScript* currentPlayer = nullptr;
  PlayerScript* myPlayerObject = nullptr;
  TokenPos tokenPos;
  bool isBoardInitialised = false;
  bool isfirstgame = false;
  bool isGameEnded = false;
  bool isBotWinner = false;
  Node* tokenAnimation = nullptr;
  Text* room_is_timer = nullptr;
  std::vector<PlayersOnSamePos> dummyPlayersOnSamePos;
  std::unique_ptr<LudoBoard> board;
  GameMode mode = GameMode::OFFLINE;
  std::unique_ptr<Random> ownRandom;
  Random* random = nullptr;
  MatchDetails fallbackMatch;
  TaskHandle celebrationTask;
};

}  // namespace ludo
