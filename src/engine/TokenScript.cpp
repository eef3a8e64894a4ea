/*
 * Moves one token along its seat's path and decides what its stop leads to. A tap or a scripted
 * choice goes through OnClickOnToken to StartMoving, whose coroutine walks cell by cell and ends
 * in OnStopMoving, which reports arrival, capture or a plain stop to the seat and sends captured
 * tokens walking back. Position 0 means not yet on the path, and position n means standing on
 * path[n - 1]. The two moving flags mark a walk and cancel it when cleared. Init has to run first,
 * since moving relies on the seat it stores.
 */
#include "engine/TokenScript.h"

#include <spdlog/spdlog.h>

#include "contracts/MatchSocket.h"
#include "contracts/MatchState.h"
#include "contracts/MatchUi.h"
#include "engine/AIManager.h"
#include "engine/BoardGeometry.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/Tweens.h"
#include "runtime/World.h"

namespace ludo {
namespace {

constexpr double CLASSIC_GLIDE = 0.22;
constexpr double CLASSIC_FIRST_WAIT = 0.14;
constexpr double CLASSIC_SECOND_WAIT = 0.08;
constexpr double QUICK_STEP = 0.14;
constexpr double STOP_DELAY = 0.1;
constexpr double BACK_GLIDE = 0.02;
constexpr double BACK_WAIT = 0.03;
constexpr double PLACE_SECONDS = 0.2;
constexpr Vec2 FAR_AWAY{1000, 1000};

Color TrailTint(std::optional<BoardColors> color) {
  switch (color.value_or(BoardColors::YELLOW)) {
    case BoardColors::BLUE: return Color::FromRgba(40, 175, 255);
    case BoardColors::RED: return Color::FromRgba(235, 50, 56);
    case BoardColors::GREEN: return Color::FromRgba(138, 189, 69);
    case BoardColors::YELLOW: break;
  }
  return Color::FromRgba(255, 241, 18);
}

bool IsTimerGame(const Behaviour& part) {
  const InGameManager* manager = InGameManager::Of(part);
  MatchState* state = manager ? manager->State() : nullptr;
  return state && state->IsTimerGame();
}

}  // namespace

// The node must already stand on its yard spot, because its position here becomes initialPos, the
// place a captured token returns to and the reference CheckMovableToken measures from.
void TokenScript::Init(PlayerScript& seat, PicturePtr tokenPicture, int id, BoardColors color) {
  tokenColor_static = color;
  tokenId = id;
  parentPlayerScript = &seat;
  if (Node* picture = GetNode().Find("Token")) {
    tokenSprite = picture->Get<Image>();
    animatorInitialPos = picture->localPosition;
    animatorInitialScale = picture->localScale;
    activeTokenEffectSprite = picture->Find("ActiveTokenEffect");
  }
  if (tokenSprite) {
    if (tokenPicture) tokenSprite->SetPicture(std::move(tokenPicture));
    tokenSprite->color = TrailTint(color);
  }
  initialPos = GetNode().WorldPosition();
  SetLayer(board::YARD_LAYER);
  ToggleMovableToken(false);
}

bool TokenScript::CheckMovableToken(DiceNumber diceNumber) {
  bool movable = false;
  if (diceNumber == DiceNumber::SIX) {
    // 51 + 6 is exactly END_POS (57), while 52 + 6 would overshoot. The exception lets a token
    // still on its quick path move from 52, where MoveForward switches to the quick-mode way
    // points.
    movable = currentPos < 52 || (parentPlayerScript->IsQuick() && _isTokenOnQuickModePath && currentPos < 53);
  } else {
    // A token captured in a timed game stays on its start cell at position 0 and counts as out.
    const Vec2 d = GetNode().WorldPosition() - initialPos;
    // Squared distances are compared, so 1e-10 means a tolerance of 0.00001 units. Off the yard
    // spot, a five is allowed from 52 (57) but not from 53 (58).
    const bool offYardSpot = d.x * d.x + d.y * d.y >= 1e-10f;
    movable = offYardSpot && currentPos + FaceValue(diceNumber) <= END_POS;
  }
  ToggleMovableToken(movable);
  return movable;
}

void TokenScript::ToggleMovableToken(bool show) {
  canMoveThisToken = show;
  if (activeTokenEffectSprite) activeTokenEffectSprite->SetActive(show);
  if (show) SetScale(1);
}

void TokenScript::OnClickOnToken(bool isMoveThroughScript) {
  if (!isMoveThroughScript && !(canMoveThisToken && parentPlayerScript->IsMe())) return;
  StartMoving();
  parentPlayerScript->ToggleMovableToken(false, parentPlayerScript->GetDiceResult());
  InGameManager* manager = InGameManager::Of(*this);
  // Sent for taps and scripted moves alike, but only for the local user's seat.
  if (manager && !IsDeviceMode(manager->Mode()) && parentPlayerScript->IsMe())
    if (MatchSocket* socket = manager->Socket()) socket->SendTokenMoveEvent("active", tokenId);
}

void TokenScript::StartMoving() {
  if (isMovingToken) return;
  AIManager* ai = parentPlayerScript->IsMe() ? Services().Find<AIManager>() : nullptr;
  if (ai) {
    const DiceNumber roll = parentPlayerScript->GetDiceResult();
    // Read before the walk starts, so the statistics describe the table as it was when the user
    // chose.
    ai->LearnPlayerAction(ai->GetTokenStats(*parentPlayerScript, roll), *this);
  }
  StartTask(MoveForward(FaceValue(parentPlayerScript->GetDiceResult())));
}

Task TokenScript::MoveForward(int steps) {
  if (InGameManager* manager = InGameManager::Of(*this))
    manager->positionCheckDelay = GameConstant::POS_VALIDATE_DELAY_AFTER_MOVE;
  // Leaving position 0 takes one step whatever the roll: a six puts the token on path[0] as
  // position 1. From 10, a three glides over path[10] to path[12] and ends at 13.
  if (currentPos == 0) steps = 1;
  isMovingToken = true;
  PlayerScript& seat = *parentPlayerScript;
  const bool quickSeat = seat.IsQuick();
  // The seat's paths are fixed once the seat is set up, and the seat outlives its tokens' walks.
  const std::vector<WayPoint>& path = quickSeat && _isTokenOnQuickModePath && currentPos == 52
                                          ? seat.GetQuickModeWayPoint()
                                          : seat.GetWayPoint();
  const int length = static_cast<int>(path.size());
  for (int step = 0; step < steps; ++step) {
    co_await NextFrame{};
    // StopGame clears the flag; a step already under way is still counted before the walk breaks
    // off here, and OnStopMoving is then not called.
    if (!isMovingToken) break;
    if (quickSeat) {
      // At the end of the path picked for this move the count restarts at 0, so the next glide
      // goes to path[0]. Any other position out of range uses up a step without moving.
      if (currentPos == length && _isTokenOnQuickModePath) currentPos = 0;
      if (currentPos < 0 || currentPos >= length) {
        _isTokenOnQuickModePath = seat.IsStillOnQuickModePath();
        continue;
      }
      Glide(path[static_cast<std::size_t>(currentPos)].pos, QUICK_STEP);
      PlaySound("TokenMove");
      SetScale(0.9f);
      co_await WaitForSeconds(QUICK_STEP);
      ++currentPos;
      _isTokenOnQuickModePath = seat.IsStillOnQuickModePath();
    } else {
      if (currentPos < 0 || currentPos >= length) continue;
      const WayPoint& cell = path[static_cast<std::size_t>(currentPos)];
      LightSplashDot(cell);
      Glide(cell.pos, CLASSIC_GLIDE);
      PlaySound("TokenMove");
      SetScale(1.5f);
      // The two waits add up to the 0.22-second glide, so a step ends as the token lands. Each new
      // scale cuts off a 0.2-second tween still running, which makes the token swell and shrink as
      // it hops.
      co_await WaitForSeconds(CLASSIC_FIRST_WAIT);
      SetScale(1.1f);
      co_await WaitForSeconds(CLASSIC_SECOND_WAIT);
      SetScale(0.9f);
      ++currentPos;
    }
  }
  if (isMovingToken) {
    if (currentPos >= 1 && currentPos <= length) SetLayer(path[static_cast<std::size_t>(currentPos - 1)].layer);
    co_await WaitForSeconds(STOP_DELAY);
    // The flag is still set while the stop is judged, so AdjustTokens and ValidatePos leave the
    // token alone if they are reached from here.
    OnStopMoving();
    isMovingToken = false;
  } else {
    co_await NextFrame{};
    isMovingToken = false;
  }
}

void TokenScript::OnStopMoving() {
  const int p = currentPos;
  PlayerScript& seat = *parentPlayerScript;
  if (p >= END_POS) {
    seat.OnTurnCompleted(false, true, false);
    PlaySound("TokenPass");
    if (InGameManager* manager = InGameManager::Of(*this)) manager->ShowTokenWinAnimation();
    return;
  }
  if (p >= 52 || board::IsSafeCell(p)) {
    if (p < 52) PlaySound("TokenSafeArea");
    seat.OnTurnCompleted(false, false, false);
    return;
  }
  std::vector<TokenScript*> opponents;
  if (const InGameManager* manager = InGameManager::Of(*this))
    for (TokenScript* token : manager->GetTokensAtPos(GetGlobalPos()))
      if (token->parentPlayerScript != parentPlayerScript) opponents.push_back(token);
  // Two opposing tokens on one cell protect each other; of three only the first falls.
  if (opponents.empty() || opponents.size() == 2) {
    seat.OnTurnCompleted(false, false, false);
    return;
  }
  if (opponents.size() == 3) opponents.resize(1);
  // The seat learns of the capture first, while the fallen tokens still carry the positions they
  // were hit on.
  seat.OnTurnCompleted(true, false, false);
  for (TokenScript* token : opponents) token->OnGotKilled();
}

void TokenScript::OnGotKilled() {
  if (isMovingTokenToHome) return;
  StartTask(WalkBack());
}

Task TokenScript::WalkBack() {
  isMovingTokenToHome = true;
  PlaySound("TokenKill");
  const std::vector<WayPoint>& path = parentPlayerScript->GetWayPoint();
  // A token at 5 stands on path[4], so the loop visits path[4] down to path[0] in five waits of
  // 0.03 seconds.
  int i = currentPos;
  while (i > 0 && isMovingTokenToHome) {
    --i;
    currentPos = i;
    if (i < static_cast<int>(path.size())) Glide(path[static_cast<std::size_t>(i)].pos, BACK_GLIDE);
    co_await WaitForSeconds(BACK_WAIT);
  }
  if (isMovingTokenToHome) {
    SetLayer(board::YARD_LAYER);
    currentPos = 0;
    // In a timed game the token stays on path[0] with position 0, the case CheckMovableToken
    // detects by distance.
    if (!IsTimerGame(*this)) Glide(initialPos, BACK_GLIDE);
    co_await WaitForSeconds(BACK_GLIDE);
    SetScale(1);
    isMovingTokenToHome = false;
  } else {
    co_await NextFrame{};
    isMovingTokenToHome = false;
  }
}

// Jumps to a reported position, first killing any glide that would drag the token off again. Zero
// or less means back to the yard spot; a position beyond the path is stored but moves nothing.
void TokenScript::ValidatePos(int pos) {
  if (IsTokenMoving() || pos == currentPos) return;
  currentPos = pos;
  const std::vector<WayPoint>& path = parentPlayerScript->GetWayPoint();
  if (pos <= 0) {
    currentPos = 0;
    GetScheduler().KillTween(moveTween);
    GetNode().SetWorldPosition(initialPos);
    SetScale(1);
  } else if (pos <= static_cast<int>(path.size())) {
    GetScheduler().KillTween(moveTween);
    const WayPoint& cell = path[static_cast<std::size_t>(pos - 1)];
    GetNode().SetWorldPosition(cell.pos);
    SetLayer(cell.layer);
  }
}

void TokenScript::SetPos(Vec2 worldPoint) {
  if (isMovingTokenToHome) return;
  // Regrouping sends every token on the board to its slot again; one already there, or already on
  // its way there, keeps its glide so that the frames can go idle.
  const bool settled = GetScheduler().IsTweenRunning(moveTween) ? glideTarget == worldPoint
                                                                 : GetNode().WorldPosition() == worldPoint;
  if (settled) return;
  Glide(worldPoint, PLACE_SECONDS);
}

void TokenScript::SetScale(float factor) {
  const Vec2 target{factor, factor};
  Scheduler& scheduler = GetScheduler();
  // While a tween runs, its target is compared and not the passing scale, so asking for the same
  // size twice does not restart it.
  if (scheduler.IsTweenRunning(scaleTween) ? scaleTarget == target : GetNode().localScale == target) return;
  scheduler.KillTween(scaleTween);
  scaleTarget = target;
  scaleTween = TweenScale(GetNode(), target, PLACE_SECONDS, {.ease = Ease::OutBack});
}

void TokenScript::SetLayer(int layer) {
  GetNode().drawOrder = layer;
  // The highlight sits just under the token.
  if (activeTokenEffectSprite) activeTokenEffectSprite->drawOrder = -1;
}

int TokenScript::Getlayer() const { return tokenSprite ? GetNode().drawOrder : 0; }

bool TokenScript::IsOnStopPoint(int pos) const { return board::IsStopPoint(pos < 0 ? currentPos : pos); }

int TokenScript::GetGlobalPos() const { return board::GlobalPosition(currentPos, parentPlayerScript->GetGlobalValue()); }

// Only clears the flags; the coroutines notice at their next check and finish by themselves.
void TokenScript::StopGame() {
  isMovingToken = false;
  isMovingTokenToHome = false;
}

// Position 0 gives the token the cell key -1, so grouping skips it while it is parked off the
// board.
void TokenScript::OnPlayerLeft() {
  GetScheduler().KillTween(moveTween);
  GetNode().SetWorldPosition(FAR_AWAY);
  currentPos = 0;
}

void TokenScript::LightSplashDot(const WayPoint& cell) const {
  if (!cell.splash_dot) return;
  cell.splash_dot->SetActive(true);
  if (auto* dot = cell.splash_dot->Get<Image>()) dot->color = TrailTint(tokenColor_static);
}

void TokenScript::Glide(Vec2 worldPoint, double seconds) {
  GetScheduler().KillTween(moveTween);
  glideTarget = worldPoint;
  moveTween = TweenMoveWorld(GetNode(), worldPoint, seconds);
}

void TokenScript::PlaySound(const char* name) const {
  const InGameManager* manager = InGameManager::Of(*this);
  if (MatchUi* ui = manager ? manager->Ui() : nullptr) ui->PlaySound(name);
}

}  // namespace ludo
