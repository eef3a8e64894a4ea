#pragma once

#include <functional>
#include <string>
#include <vector>

#include "contracts/DiceNumber.h"
#include "runtime/Behaviour.h"
#include "runtime/Event.h"
#include "runtime/Picture.h"

namespace ludo {

class Image;
class Node;
class PlayerScript;

// A seat's die: who may roll it and when, the roll animation, and handing the number to the seat.
// Under server dice the user's tap only asks the server to roll; the die spins until the server's
// number comes back as a roll for this seat.
class DiceScript : public Behaviour {
 public:
  static constexpr double FRAME_SECONDS = 0.02;

  void Init(PlayerScript& seat, std::function<void(DiceNumber)> onAnimationEnd, const std::string& colorName);
  void ToggleDice(bool isShowDice, bool canRollDice);
  [[nodiscard]] bool IsDiceRollAvailable() const;
  void OnClickOnDice(bool isRollThroughScript, bool isRollForOpponent, DiceNumber diceNumberToGenerate);
  [[nodiscard]] PicturePtr GetDiceSprite(int index) const;
  [[nodiscard]] bool IsDiceAnimationRunning() const { return isDiceAnimationRunning; }
  [[nodiscard]] bool IsAwaitingServerRoll() const { return isAwaitingServerRoll; }
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

 private:
  // `reportRoll`: a roll this device made, which a server-mode table is told of.
  Task RollAnimation(DiceNumber number, bool reportRoll);
  [[nodiscard]] bool ServerRollsForThisSeat() const;
  void AskServerToRoll(DiceNumber deviceNumber);
  Task SpinUntilServerRolls();
  // True when the die was spinning for the server's number.
  bool StopAwaitingServerRoll();

  std::vector<PicturePtr> diceAnimationSprites;
  std::vector<PicturePtr> diceNumberSprites;
  Image* dice = nullptr;
  std::function<void(DiceNumber)> onDiceAnimationEnd;
  bool isDiceRollAvailable = false;
  bool isDiceAnimationRunning = false;
  bool isAwaitingServerRoll = false;
  TaskHandle spinTask;
  PlayerScript* playerScript = nullptr;
  Node* DiceGlowEffect = nullptr;
  // Kept apart from Listen: a second Init replaces the handler rather than adding one.
  Subscription tapSubscription;
};

}  // namespace ludo
