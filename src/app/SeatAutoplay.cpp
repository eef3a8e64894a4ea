#include "app/SeatAutoplay.h"

#include <vector>

#include "engine/DiceScript.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/TokenScript.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

void SeatAutoplay::BeforeFrame(World& world) {
  if (pressed) {
    world.GetInput().QueuePointerUp(*pressed);
    pressed.reset();
    return;
  }
  pressed = ChooseTap(world);
  if (pressed) world.GetInput().QueuePointerDown(*pressed);
}

std::optional<Vec2> SeatAutoplay::ChooseTap(World& world) {
  const InGameManager* manager = world.Services().Find<InGameManager>();
  PlayerScript* seat = manager && !manager->IsGameEnded() ? manager->GetCurrentPlayer() : nullptr;
  if (!seat || !seat->IsMe() || seat->IsMovingAnyToken()) return std::nullopt;
  if (DiceScript* dice = seat->GetDice(); dice && dice->IsDiceRollAvailable()) {
    Node* picture = dice->GetNode().Find("Image");
    if (!picture) return std::nullopt;
    const Vec2 point = picture->WorldPosition();
    // A pop-up over the die takes the tap, as it would take a finger's.
    Node* hit = world.HitTestUi(point);
    if (hit != picture && !(hit && picture->IsAncestorOf(*hit))) return std::nullopt;
    return point;
  }
  std::vector<Node*> marked;
  for (TokenScript* token : seat->GetAllTokens())
    if (token && token->IsActive()) marked.push_back(&token->GetNode());
  if (marked.empty()) return std::nullopt;
  std::uniform_int_distribution<std::size_t> pick(0, marked.size() - 1);
  const Vec2 point = marked[pick(random)]->WorldPosition();
  // Tokens are picked by their colliders under the board's own pictures; anything else on top
  // (a pop-up, a screen) would take the finger.
  const Node* board = world.Find("InGame/Board");
  const Node* hit = world.HitTestUi(point);
  if (hit && !(board && (hit == board || board->IsAncestorOf(*hit)))) return std::nullopt;
  return point;
}

}  // namespace ludo
