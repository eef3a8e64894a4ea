#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/BoardColors.h"
#include "contracts/DiceNumber.h"
#include "contracts/GameMode.h"
#include "contracts/PlayerDetails.h"
#include "engine/WayPoint.h"
#include "runtime/Behaviour.h"
#include "runtime/Picture.h"

namespace ludo {

class DiceScript;
class Image;
class Node;
class Text;
class TokenScript;

// One seat at the table: its player, four tokens, die and panel, and the seat's share of a turn.
class PlayerScript : public Behaviour {
 public:
  static constexpr int USER_TURN_TIME = 20;
  // The built-in avatars are "user_icon/avatar_1", "user_icon/avatar_2" and so on.
  static constexpr std::string_view AVATAR_PREFIX = "user_icon/avatar_";

  struct Setup {
    PlayerDetails player;
    PicturePtr tokenPicture;
    int globalValue = 0;
    std::vector<WayPoint> wayPoints;
    BoardColors colorIndex = BoardColors::BLUE;
    Node* playerUI = nullptr;
    PicturePtr leftPicture;
    PicturePtr scorePicture;
    Text* scoreText = nullptr;
  };

  void Init(Setup setup);
  void SetQiuckModeWayPoint(std::vector<WayPoint> quickPath);
  [[nodiscard]] bool IsMe() const;
  void OnTurnStarted();
  void ResetTurn();
  [[nodiscard]] DiceNumber GetDiceNumber();
  void OnDiceNumberFound(DiceNumber number);
  // Marks (or unmarks) the tokens that can move; true when at least one was marked.
  bool ToggleMovableToken(bool show, DiceNumber number);
  [[nodiscard]] TokenScript* GetDefaultTokenToMove() const;
  void OnTurnCompleted(bool isKilledAnyToken, bool isTokenPass, bool isTokenNotAvailableToMove);
  void CheckIfWin();
  void OnPlayerWin();
  [[nodiscard]] bool IsStillOnQuickModePath() const { return isQick && !isOneTokenKilled; }
  [[nodiscard]] const std::vector<WayPoint>& GetWayPoint() const;
  [[nodiscard]] const std::vector<WayPoint>& GetQuickModeWayPoint() const { return quickModeWayPoints; }
  [[nodiscard]] bool IsQuick() const { return isQick; }
  void SetIsOneKill(bool value);
  void ShowRemainingTime(float seconds);
  void UpdateLife(int count);
  void SetScore(const std::string& score);
  void SetProfilePicture(PicturePtr picture);
  // The built-in avatar of the slot-th seat without a picture of its own: the avatars in turn,
  // passing over the one the user shows, so that no two seats at a table look alike. The default
  // avatar when there is none to give.
  [[nodiscard]] static std::string BuiltInAvatarName(int slot, int avatarCount, std::string_view ownPictureName);
  void OnPlayerLeft();
  void OnDiceRollEventFound(DiceNumber number);
  void OnTokenMoveEventFound(int tokenId, DiceNumber number);
  void StopGame();
  // The local user's seat buttons in the server modes: open the chat screen; make this seat the
  // gift target and open the gift screen.
  void OnClickOnChat();
  void OnClickOnGift();

  [[nodiscard]] bool IsMovingAnyToken() const;
  [[nodiscard]] bool IsAvailable() const { return !isPass && !isLeft; }
  [[nodiscard]] bool IsWon() const { return isPass; }
  [[nodiscard]] bool IsLeft() const { return isLeft; }
  [[nodiscard]] DiceScript* GetDice() const { return dice; }
  [[nodiscard]] const std::array<TokenScript*, 4>& GetAllTokens() const { return tokens; }
  [[nodiscard]] DiceNumber GetDiceResult() const { return diceResult; }
  void SetDiceResult(DiceNumber number) { diceResult = number; }
  [[nodiscard]] int GetGlobalValue() const { return globalValue; }
  [[nodiscard]] int GetTurnRemainingTime() const { return turnRemainingTime; }
  [[nodiscard]] bool IsOffline() const { return isOffline; }
  [[nodiscard]] GameMode Mode() const;
  [[nodiscard]] Node* GetMessagePopUp() const { return messagePopUp; }
  [[nodiscard]] Node* GetGate() const { return Gate; }
  [[nodiscard]] Image* GetTimerBar() const { return timerBar; }
  [[nodiscard]] const std::vector<Image*>& GetLifeImages() const { return lifeImages; }

  PlayerDetails playerDetails;

 private:
  Task RollAfterThinking();
  Task MarkWhenStill(DiceNumber number);
  void ChooseMove(DiceNumber number);
  void HideDie();
  void ShowBuiltInSeatPicture();
  void WireButton(Node* buttonNode, void (PlayerScript::*handler)());

  std::array<TokenScript*, 4> tokens{};
  std::vector<WayPoint> wayPoints;
  std::vector<WayPoint> quickModeWayPoints;
  DiceScript* dice = nullptr;
  Image* profileImage = nullptr;
  Image* timerBar = nullptr;
  Text* playerName = nullptr;
  bool isPass = false;
  bool isLeft = false;
  DiceNumber diceResult = DiceNumber::ONE;
  int globalValue = 0;
  int turnRemainingTime = USER_TURN_TIME;
  Node* turnGlowAnimation = nullptr;
  Node* leftImage = nullptr;
  Node* messagePopUp = nullptr;
  Image* userNameBg = nullptr;
  Node* Gate = nullptr;
  Node* board_score_img = nullptr;
  Node* winEffect = nullptr;
  Node* playerUI = nullptr;
  std::vector<Image*> lifeImages;
  bool isOffline = false;
  Text* myscore = nullptr;
  Node* chat = nullptr;
  bool buttonsWired = false;
  bool isQick = false;
  bool isOneTokenKilled = false;
  int continuesSixAppearCount = 0;
  TaskHandle thinkTask;
};

}  // namespace ludo
