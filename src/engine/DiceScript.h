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
class DiceScript : public Behaviour {
 public:
  static constexpr double FRAME_SECONDS = 0.02;

  void Init(PlayerScript& seat, std::function<void(DiceNumber)> onAnimationEnd, const std::string& colorName);
  void ToggleDice(bool isShowDice, bool canRollDice);
  [[nodiscard]] bool IsDiceRollAvailable() const;
  void OnClickOnDice(bool isRollThroughScript, bool isRollForOpponent, DiceNumber diceNumberToGenerate);
  [[nodiscard]] PicturePtr GetDiceSprite(int index) const;
  [[nodiscard]] bool IsDiceAnimationRunning() const { return isDiceAnimationRunning; }
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

 private:
  Task RollAnimation(DiceNumber number);

  std::vector<PicturePtr> diceAnimationSprites;
  std::vector<PicturePtr> diceNumberSprites;
  Image* dice = nullptr;
  std::function<void(DiceNumber)> onDiceAnimationEnd;
  bool isDiceRollAvailable = false;
  bool isDiceAnimationRunning = false;
  PlayerScript* playerScript = nullptr;
  Node* DiceGlowEffect = nullptr;
  // Kept apart from Listen: a second Init replaces the handler rather than adding one.
  Subscription tapSubscription;
};

}  // namespace ludo
