/*
 * Runs a seat's die from tap to number. OnClickOnDice decides whether a roll is allowed, then
 * either plays RollAnimation, which hands the number to the seat's callback, or, under server
 * dice, sends a request and spins. The server's number must come back through OnClickOnDice as an
 * opponent-style roll, which ends the spin and plays the normal animation. Init has to run first,
 * as it supplies the seat, the callback and the pictures.
 */
#include "engine/DiceScript.h"

#include "contracts/MatchSocket.h"
#include "contracts/MatchUi.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/ServerDiceRecord.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/World.h"

namespace ludo {

void DiceScript::Init(PlayerScript& seat, std::function<void(DiceNumber)> onAnimationEnd, const std::string& colorName) {
  playerScript = &seat;
  onDiceAnimationEnd = std::move(onAnimationEnd);
  Node* picture = GetNode().Find("Image");
  dice = picture ? picture->Get<Image>() : nullptr;
  if (Button* button = picture ? picture->Get<Button>() : nullptr)
    tapSubscription = button->onClick.Subscribe([this] { OnClickOnDice(false, false, DiceNumber::ONE); });
  else
    tapSubscription.Reset();
  DiceGlowEffect = GetNode().Find("DiceGlowEffect");
  Resources& resources = GetWorld().GetResources();
  diceNumberSprites = resources.GetPicturesIn("Dices/WhiteDice");
  diceAnimationSprites = resources.GetPicturesIn("Dices/" + colorName + "DiceAnimation");
  if (dice && !diceNumberSprites.empty()) dice->SetPicture(diceNumberSprites.front());
}

void DiceScript::OnDestroy() { tapSubscription.Reset(); }

void DiceScript::ToggleDice(bool isShowDice, bool canRollDice) {
  // A die put away (the turn is over) waits for no number; one that still comes is shown at once.
  if (!isShowDice) StopAwaitingServerRoll();
  if (dice) dice->GetNode().SetActive(isShowDice);
  if (DiceGlowEffect) DiceGlowEffect->SetActive(canRollDice);
  isDiceRollAvailable = canRollDice;
}

bool DiceScript::IsDiceRollAvailable() const {
  // The flag alone is not enough: a die that is hidden, itself or through a parent, cannot be
  // rolled.
  return isDiceRollAvailable && dice && dice->GetNode().ActiveInHierarchy();
}

void DiceScript::OnClickOnDice(bool isRollThroughScript, bool isRollForOpponent, DiceNumber diceNumberToGenerate) {
  InGameManager* manager = InGameManager::Of(*this);
  MatchUi* ui = manager ? manager->Ui() : nullptr;
  if (ui) ui->HideSharedDiceGlow();
  if (DiceGlowEffect) DiceGlowEffect->SetActive(false);
  if (!playerScript) return;
  DiceNumber number = diceNumberToGenerate;
  // A roll marked as the opponent's brings its own number and skips both the permission check and
  // the server request. This is what keeps a server's answer for the user's own seat from being
  // asked for again.
  if (!isRollForOpponent) {
    // The user's seat rolls by script or by a tap while rolling is open; another seat rolls by
    // script only, so tapping its die does nothing.
    const bool allowed = playerScript->IsMe() ? (isRollThroughScript || isDiceRollAvailable) : isRollThroughScript;
    if (!allowed) return;
    number = playerScript->GetDiceNumber();
    if (ServerRollsForThisSeat()) {
      AskServerToRoll(number);
      return;
    }
  }
  // Ends the spin before the roll animation starts, so that two tasks do not set the same picture.
  // The result also tells that the dice sound was already played with the request.
  const bool wasSpinning = StopAwaitingServerRoll();
  isDiceRollAvailable = false;
  if (!isDiceAnimationRunning) {
    if (ui && !wasSpinning) ui->PlaySound("Dice");
    StartTask(RollAnimation(number, !isRollForOpponent));
  }
  ToggleDice(true, false);
}

bool DiceScript::ServerRollsForThisSeat() const {
  const InGameManager* manager = InGameManager::Of(*this);
  const ServerDiceRecord* record = manager ? manager->ServerDice() : nullptr;
  return record && record->InUse() && playerScript->IsMe();
}

void DiceScript::AskServerToRoll(DiceNumber deviceNumber) {
  isDiceRollAvailable = false;
  // Further taps while the die spins or rolls send no second request.
  if (!isAwaitingServerRoll && !isDiceAnimationRunning) {
    // Set before the task starts, because the spin loop ends as soon as it finds this false.
    isAwaitingServerRoll = true;
    InGameManager* manager = InGameManager::Of(*this);
    if (MatchUi* ui = manager ? manager->Ui() : nullptr) ui->PlaySound("Dice");
    // The request keeps its usual form, the device's number included; the server ignores it.
    if (MatchSocket* socket = manager ? manager->Socket() : nullptr) socket->SendDiceRequest(static_cast<int>(deviceNumber));
    spinTask = StartTask(SpinUntilServerRolls());
  }
  ToggleDice(true, false);
}

Task DiceScript::SpinUntilServerRolls() {
  while (isAwaitingServerRoll) {
    bool shown = false;
    for (const PicturePtr& frame : diceAnimationSprites) {
      // Checked before each frame, so the spin stops partway through the pictures when the number
      // arrives or the die is hidden.
      if (!isAwaitingServerRoll || !dice || !dice->IsActiveAndEnabled()) break;
      dice->SetPicture(frame);
      shown = true;
      co_await WaitForSeconds(FRAME_SECONDS);
    }
    // When no frame was shown, because the die is hidden or has no pictures, nothing above has
    // waited. Without this pause the loop would never give control back.
    if (!shown) co_await NextFrame{};
  }
}

bool DiceScript::StopAwaitingServerRoll() {
  if (!isAwaitingServerRoll) return false;
  isAwaitingServerRoll = false;
  StopTask(spinTask);
  return true;
}

PicturePtr DiceScript::GetDiceSprite(int index) const {
  if (index < 0 || index >= static_cast<int>(diceNumberSprites.size())) return nullptr;
  return diceNumberSprites[static_cast<std::size_t>(index)];
}

Task DiceScript::RollAnimation(DiceNumber number, bool reportRoll) {
  isDiceAnimationRunning = true;
  InGameManager* manager = InGameManager::Of(*this);
  // Only a roll made here for the user's own seat is reported, and only outside the device modes;
  // rolls that came from elsewhere are not sent back.
  if (reportRoll && manager && !IsDeviceMode(manager->Mode()) && playerScript->IsMe())
    if (MatchSocket* socket = manager->Socket()) socket->SendDiceRequest(static_cast<int>(number));
  for (const PicturePtr& frame : diceAnimationSprites) {
    // A hidden die skips its frames without waiting, so the number still reaches the seat, just
    // sooner.
    if (!dice || !dice->IsActiveAndEnabled()) continue;
    dice->SetPicture(frame);
    co_await WaitForSeconds(FRAME_SECONDS);
  }
  if (dice)
    if (PicturePtr face = GetDiceSprite(static_cast<int>(number))) dice->SetPicture(face);
  // The callback runs before the flag falls, so the seat's code still sees the die as running
  // during it.
  if (onDiceAnimationEnd) onDiceAnimationEnd(number);
  isDiceAnimationRunning = false;
  co_await NextFrame{};
}

}  // namespace ludo
