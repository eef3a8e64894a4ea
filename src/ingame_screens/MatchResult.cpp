/*
 * Turns a finished match into what a result screen needs. Count settles win or loss and adds it to
 * the statistics in memory, Decorate and ShowDiceCheck dress the screen's named children, and
 * StoreAndStopGame hands the statistics on and stops the table. Count has to run before
 * StoreAndStopGame, or the match is missing from what is stored.
 */
#include "ingame_screens/MatchResult.h"

#include <spdlog/spdlog.h>

#include "contracts/ButtonLock.h"
#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchController.h"
#include "screenkit/ButtonTap.h"
#include "screenkit/ButtonWiring.h"
#include "runtime/Image.h"
#include "runtime/Text.h"
#include "runtime/Node.h"
#include "runtime/ServiceRegistry.h"
#include "runtime/Tweens.h"

namespace ludo {

MatchResult MatchResult::Count(GameState& game) {
  const MatchDetails& match = game.matchDetails;
  MatchResult result;
  // Only first place is a win. A missing or empty winners list counts as a loss.
  result.won = match.winnersList && !match.winnersList->empty() &&
               match.winnersList->front() == game.playerPersonalDetails.userId;
  const MatchCounters winColumn = match.isQuickMode ? MatchCounters::QuickWin : MatchCounters::ClassicWin;
  const MatchCounters loseColumn = match.isQuickMode ? MatchCounters::QuickLose : MatchCounters::ClassicLose;
  PlayerProgressData& progress = game.GetPlayerProgressData();
  // Each call adds one, so call it once per match. With 4 wins and 2 losses before, a win gives 5
  // and 2.
  progress.Counter(match.gameMode, result.won ? winColumn : loseColumn) += 1;
  result.wins = progress.Counter(match.gameMode, winColumn);
  result.losses = progress.Counter(match.gameMode, loseColumn);
  spdlog::info("match ended: {}", result.won ? "win" : "lose");
  return result;
}

namespace {

constexpr Color VERIFIED_COLOR = Color::FromRgba(0x2E, 0x7D, 0x32);
constexpr Color WARNING_COLOR = Color::FromRgba(0xC6, 0x28, 0x28);

// One slow turn after another; the tween belongs to the node, so the turning ends with the screen.
void SpinForever(Node& node) {
  // 0 and 360 degrees look the same, so the reset between turns is not visible. At 24 seconds a
  // turn that averages 15 degrees a second.
  node.localRotation = 0;
  TweenRotate(node, 360, MatchResult::RAYS_TURN_SECONDS, {.onComplete = [&node] { SpinForever(node); }});
}

}  // namespace

void MatchResult::Decorate(Node& screen, bool won) {
  Node* ribbon = screen.Find("Ribbon");
  if (Image* image = ribbon ? ribbon->Get<Image>() : nullptr) image->SetSprite(won ? WIN_RIBBON : LOSE_RIBBON);
  if (Node* confetti = screen.Find("Confetti")) confetti->SetActive(won);
  for (const auto& panel : screen.Children()) {
    // Switched off explicitly on a loss, so the state the screen was built with does not matter.
    if (Node* sparkles = panel->Find("Sparkles")) sparkles->SetActive(won);
    if (Node* rays = panel->Find("Rays")) SpinForever(*rays);
  }
}

std::string MatchResult::DiceCheckText(const DiceCheck& check) {
  return check.verified ? "All " + std::to_string(check.rolls) + " rolls verified" : DICE_NOT_VERIFIED;
}

void MatchResult::ShowDiceCheck(Node& screen, const ServiceRegistry& services) {
  Node* line = screen.Find(DICE_CHECK);
  Text* text = line ? line->Get<Text>() : nullptr;
  if (!text) return;
  const MatchDiceCheck* dice = services.Find<MatchDiceCheck>();
  const std::optional<DiceCheck> check = dice ? dice->CheckDice() : std::nullopt;
  // Without the service or without a result the line is hidden and its text stays untouched.
  line->SetActive(check.has_value());
  if (!check) return;
  text->text = DiceCheckText(*check);
  text->color = check->verified ? VERIFIED_COLOR : WARNING_COLOR;
}

void MatchResult::StoreAndStopGame(GameState& game, const ServiceRegistry& services) {
  // Stored before the match is stopped, and also when no match controller is found.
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
