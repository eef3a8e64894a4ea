/*
 * Holds the state of one token and offers it to the seat, the stacker and the match. The walks run
 * as coroutines, so a move lasts over many frames, and callers can ask IsTokenMoving before they
 * place the token themselves. Movement and scale each have one tween id and one target, which lets
 * a repeated request for the same place or size be recognised and ignored.
 */
#pragma once

#include <optional>

#include "contracts/BoardColors.h"
#include "contracts/DiceNumber.h"
#include "engine/WayPoint.h"
#include "runtime/Behaviour.h"
#include "runtime/Math.h"
#include "runtime/Picture.h"
#include "runtime/Scheduler.h"

namespace ludo {

class Image;
class Node;
class PlayerScript;

// One token: its place on its seat's path, whether it may move, its step-by-step move and what
// its stop means (arrival, safety, capture).
class TokenScript : public Behaviour {
 public:
  // CheckMovableToken accepts only rolls that do not pass this position: from 54 a three arrives,
  // while a four is refused.
  static constexpr int END_POS = 57;

  void Init(PlayerScript& seat, PicturePtr tokenPicture, int id, BoardColors color);

  bool CheckMovableToken(DiceNumber diceNumber);
  void ToggleMovableToken(bool show);
  void ResetTurn() { ToggleMovableToken(false); }
  void OnClickOnToken(bool isMoveThroughScript);
  void StartMoving();
  void OnStopMoving();
  void OnGotKilled();
  void ValidatePos(int pos);
  void SetPos(Vec2 worldPoint);
  void SetScale(float factor);
  void ResetScale() { SetScale(1); }
  void SetLayer(int layer);
  [[nodiscard]] int Getlayer() const;
  // A negative position asks about the token's own.
  [[nodiscard]] bool IsOnStopPoint(int pos = -1) const;
  [[nodiscard]] int GetGlobalPos() const;
  [[nodiscard]] bool IsInHomeLane() const { return currentPos > 51; }
  // Covers both directions: a token walking back after a capture counts here but not in
  // IsMovingForward.
  [[nodiscard]] bool IsTokenMoving() const { return isMovingToken || isMovingTokenToHome; }
  [[nodiscard]] bool IsMovingForward() const { return isMovingToken; }
  void StopGame();
  void OnPlayerLeft();
  [[nodiscard]] int GetCurrentPos() const { return currentPos; }
  [[nodiscard]] PlayerScript* GetParentScript() const { return parentPlayerScript; }
  [[nodiscard]] bool IsActive() const { return canMoveThisToken; }
  [[nodiscard]] int GetTokenId() const { return tokenId; }
  [[nodiscard]] bool IsOnQuickModePath() const { return _isTokenOnQuickModePath; }
  [[nodiscard]] Vec2 GetInitialPos() const { return initialPos; }
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

 private:
  Task MoveForward(int steps);
  Task WalkBack();
  void LightSplashDot(const WayPoint& cell) const;
  void Glide(Vec2 worldPoint, double seconds);
  void PlaySound(const char* name) const;

  Image* tokenSprite = nullptr;
  Node* activeTokenEffectSprite = nullptr;
  Vec2 animatorInitialPos;
  Vec2 animatorInitialScale{1, 1};
  bool canMoveThisToken = false;
  int currentPos = 0;
  Vec2 initialPos;
  PlayerScript* parentPlayerScript = nullptr;
  int tokenId = 0;
  // Refreshed from the seat during quick-mode steps; a classic walk leaves it alone.
  bool _isTokenOnQuickModePath = false;
  std::optional<BoardColors> tokenColor_static;
  bool isMovingToken = false;
  bool isMovingTokenToHome = false;
  // Only the newest tween of each kind is kept; the one it replaces is killed first.
  TweenId moveTween = 0;
  TweenId scaleTween = 0;
  Vec2 glideTarget;  // where moveTween ends
  Vec2 scaleTarget;  // where scaleTween ends
};

}  // namespace ludo
