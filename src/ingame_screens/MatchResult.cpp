#include "ingame_screens/MatchResult.h"

#include <spdlog/spdlog.h>

#include "contracts/ButtonLock.h"
#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchController.h"
#include "screenkit/ButtonTap.h"
#include "screenkit/ButtonWiring.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/ServiceRegistry.h"
#include "runtime/Tweens.h"

namespace ludo {

MatchResult MatchResult::Count(GameState& game) {
  const MatchDetails& match = game.matchDetails;
  MatchResult result;
  result.won = match.winnersList && !match.winnersList->empty() &&
               match.winnersList->front() == game.playerPersonalDetails.userId;
  const MatchCounters winColumn = match.isQuickMode ? MatchCounters::QuickWin : MatchCounters::ClassicWin;
  const MatchCounters loseColumn = match.isQuickMode ? MatchCounters::QuickLose : MatchCounters::ClassicLose;
  PlayerProgressData& progress = game.GetPlayerProgressData();
  progress.Counter(match.gameMode, result.won ? winColumn : loseColumn) += 1;
  result.wins = progress.Counter(match.gameMode, winColumn);
  result.losses = progress.Counter(match.gameMode, loseColumn);
  spdlog::info("match ended: {}", result.won ? "win" : "lose");
  return result;
}

namespace {

// One slow turn after another; the tween belongs to the node, so the turning ends with the screen.
void SpinForever(Node& node) {
  node.localRotation = 0;
  TweenRotate(node, 360, MatchResult::RAYS_TURN_SECONDS, {.onComplete = [&node] { SpinForever(node); }});
}

}  // namespace

void MatchResult::Decorate(Node& screen, bool won) {
  Node* ribbon = screen.Find("Ribbon");
  if (Image* image = ribbon ? ribbon->Get<Image>() : nullptr) image->SetSprite(won ? WIN_RIBBON : LOSE_RIBBON);
  if (Node* confetti = screen.Find("Confetti")) confetti->SetActive(won);
  for (const auto& panel : screen.Children()) {
    if (Node* sparkles = panel->Find("Sparkles")) sparkles->SetActive(won);
    if (Node* rays = panel->Find("Rays")) SpinForever(*rays);
  }
}

void MatchResult::StoreAndStopGame(GameState& game, const ServiceRegistry& services) {
  game.SetPlayerProgressData(std::nullopt, true);
  if (MatchController* match = services.Lookup<MatchController>()) match->StopGame();
}

void MatchResult::OnClickOnButton(const ServiceRegistry& services, const std::string& eventName,
                                  const char* screenName) {
  // The click plays even for a tap the lock then ignores.
  if (!TakeButtonTap(services, LockedTap::Clicks)) return;
  if (eventName == "back" || eventName == "home") {
    if (MatchController* match = services.Lookup<MatchController>()) match->LoadMainMenu(InGameShell::LUDO_MENU_SCREEN);
  } else {
    LogUnknownButtonEvent(screenName, eventName);
  }
}

}  // namespace ludo
