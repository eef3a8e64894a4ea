#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "contracts/DiceNumber.h"
#include "contracts/MatchController.h"
#include "contracts/MatchDetails.h"
#include "contracts/MatchEventHandler.h"
#include "contracts/MatchSocket.h"
#include "engine/LudoBoard.h"
#include "engine/MatchRequests.h"
#include "engine/ServerMatchEvents.h"
#include "engine/TableBuilder.h"
#include "engine/PlayersOnSamePos.h"
#include "engine/TokenPos.h"
#include "net/GameConstant.h"
#include "runtime/Behaviour.h"
#include "runtime/Event.h"
#include "runtime/Picture.h"
#include "runtime/Random.h"

namespace ludo {

class MatchState;
class MatchUi;
class Node;
class PlayerScript;
class ServerDiceRecord;
class Text;
class TableMessageDisplay;
class TokenScript;

// The spine of the in-game scene: completes the match record, has the table built (TableBuilder),
// runs the turn loop of the device modes, records finishers and ends the match. In the server
// modes it applies what the game server reports (ServerMatchEvents) instead of deciding turns
// itself; its REST calls are MatchRequests. It provides itself under
// MatchController, under MatchEventHandler in the server modes, and under its own type for the
// seats, tokens and dice of its board.
class InGameManager : public Behaviour, public MatchController, public MatchEventHandler {
 public:
  static constexpr double RESULT_DELAY = 2.0;
  static constexpr double MATCH_MAKING_LEAVE_DELAY = 2.0;
  // No table gathers its players for longer than an hour.
  static constexpr double MAX_MATCH_MAKING_SECONDS = 3600;
  static constexpr double REGROUP_DELAY = 0.1;
  static constexpr double TOKEN_CELEBRATION_SECONDS = 2.0;

  static InGameManager* instance;
  // The match controller of the behaviour's world, or nullptr when it has none.
  [[nodiscard]] static InGameManager* Of(const Behaviour& behaviour);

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
  void ShowWinnerScreen() override;
  void ShowWinning();
  void ShowTokenWinAnimation();
  void StopGame() override;
  void LoadMainMenu(int mainMenuScreen) override;
  // Leaves the friends' table and enters the one a join request was approved for (the game
  // state's rejoinroomtable_id) without going back to the menu.
  void LoadMainMenu_pending();

  // Regroups the tokens on shared cells after the usual short delay, or at once.
  void ValidateTokensOnSamePos();
  void ManagePlayersOnSamePos();
  [[nodiscard]] std::vector<TokenScript*> GetTokensAtPos(int globalPos) const;
  void SyncTokenPos();

  [[nodiscard]] bool IsGameEnded() const { return isGameEnded; }
  // Under server dice the server's rolls are the only ones, so the flag lowers no chance.
  [[nodiscard]] bool IsBotWinner() const;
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
  // The match's server dice record in the server modes; nullptr in the device modes.
  [[nodiscard]] ServerDiceRecord* ServerDice() const { return serverDice; }
  [[nodiscard]] TokenPos& GetTokenPos() { return tokenPos; }
  [[nodiscard]] const std::vector<PlayersOnSamePos>& LastGrouping() const { return dummyPlayersOnSamePos; }
  [[nodiscard]] int SeatIndexOf(const PlayerScript* seat) const;

  // ---- the game server's match events (ServerMatchEvents) ----
  void OnPlayerDataFound(const std::string& serverResponse) override { serverEvents.OnPlayerDataFound(serverResponse); }
  void OnMatchStartCountDownFound(const std::string& serverResponse) override {
    serverEvents.OnMatchStartCountDownFound(serverResponse);
  }
  void OnPlayerTurnCountDownFound(const std::string& serverResponse) override {
    serverEvents.OnPlayerTurnCountDownFound(serverResponse);
  }
  void OnDiceResultFound(const std::string& serverResponse) override { serverEvents.OnDiceResultFound(serverResponse); }
  void OnTokenMoveEventFound(const std::string& serverResponse) override {
    serverEvents.OnTokenMoveEventFound(serverResponse);
  }
  void OnBotFound(const std::string& serverResponse) override { serverEvents.OnBotFound(serverResponse); }
  void OnMessageFound(const std::string& serverResponse) override { serverEvents.OnMessageFound(serverResponse); }
  // Ends the match for the user with the result screen, which counts it as lost; once only.
  void OnLocalPlayerOut() override { serverEvents.OnLocalPlayerOut(); }
  // A chat text ("m") or a gift ("c") on the table; nothing when no seat has the sender.
  void ShowMessageAndChat(const std::string& senderId, const std::string& receiverId, const std::string& title,
                          const std::string& desc) override;
  [[nodiscard]] const PlayerDetails* SeatPlayer(const std::string& userId) const override;
  [[nodiscard]] const PlayerDetails* GiftTarget() const override;

  // The balance refresh of every match start (MatchRequests).
  void FetchUserData() { requests.FetchUserData(); }
  void DownloadPictures() { requests.DownloadPictures(); }

  // For observers of the match (the simulator, statistics): a seat's turn began; a seat's roll
  // reached it.
  Event<int> TurnStarted;
  Event<int, DiceNumber> DiceRolled;

  // The seat whose gift button was tapped last.
  PlayerScript* targetPlayerForGift = nullptr;
  // Delay before server-reported positions are applied after a turn switch; raised for the rest of
  // the match the first time a token moves, so that a running move is not overtaken by a stale
  // report. Each match starts from the short delay again.
  double positionCheckDelay = GameConstant::POS_VALIDATE_DELAY;

 private:
  Task WaitAndSwitchTurn(bool isPlayAgain, std::string userIdWhosTurn);
  Task ShowTokenCelebration();
  // Shows the loading screen and tells the server the user leaves; true when there is a server.
  bool StartLeaving();
  Task LeaveTable(int mainMenuScreen);
  Task LeaveForApprovedTable();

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
  TableMessageDisplay* messageDisplay = nullptr;
  ServerDiceRecord* serverDice = nullptr;
  TableBuilder builder{*this, playersScript, playerBoardUI, playerBoardscore_text, board};
  ServerMatchEvents serverEvents{*this};
  MatchRequests requests{*this};
};

}  // namespace ludo
