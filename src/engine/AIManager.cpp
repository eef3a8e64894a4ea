/*
 * Chooses a computer seat's move in two steps: GetTokenStats files the seat's tokens under action
 * states, then GetBestTokenToMove goes through those states in order and lets the learned table
 * decide by chance which one to follow. LearnPlayerAction adjusts the same table from a move that
 * was made. What it learns stays in memory until WriteActionParametrs stores it.
 */
#include "engine/AIManager.h"

#include <spdlog/spdlog.h>

#include "engine/ActionStates.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/TokenScript.h"
#include "host/KeyValueStore.h"
#include "runtime/World.h"

namespace ludo {
namespace {

constexpr int LAST_TRACK_POS = 51;
constexpr int NEAR = 7;

void Add(MovableTokensData& data, ActionStates state, TokenScript* token) {
  data.movableTokens[static_cast<std::size_t>(state)].push_back(token);
}

}  // namespace

AIManager* AIManager::instance = nullptr;

void AIManager::Awake() {
  instance = this;
  Services().Provide<AIManager>(*this);
  GetActionParamters();
}

void AIManager::OnDestroy() {
  Services().Withdraw<AIManager>(*this);
  // Cleared only while it still points here, so a manager that woke later keeps its place.
  if (instance == this) instance = nullptr;
}

void AIManager::GetActionParamters() {
  KeyValueStore* store = GetWorld().Services().Find<KeyValueStore>();
  if (store && store->HasKey(AI_DATA_KEY)) {
    if (auto stored = ActionParameters::FromJson(store->GetString(AI_DATA_KEY))) {
      parameters = *stored;
      return;
    }
    spdlog::warn("stored computer-opponent table is unreadable; starting from the initial table");
  }
  parameters = ActionParameters::Initial();
  // Without a store the initial table still serves, but only in memory.
  if (store) store->SetString(AI_DATA_KEY, parameters.ToJson());
}

int AIManager::GetTokenDistance(const TokenScript& a, const TokenScript& b) {
  const int ga = a.GetGlobalPos();
  const int gb = b.GetGlobalPos();
  if (ga < 0 || gb < 0) return -1;
  // The remainder can be negative, so 52 is added before the second one. From 50 to 3: -47 becomes
  // 5, the steps across the end of the track.
  return ((gb - ga) % 52 + 52) % 52;
}

// A token can land in several lists, and more than once in the same list, as the opponent checks
// add it once for each opposing token in range.
MovableTokensData AIManager::GetTokenStats(const PlayerScript& player, DiceNumber diceResult) const {
  MovableTokensData data;
  const int f = FaceValue(diceResult);
  const InGameManager* manager = InGameManager::Of(*this);
  for (TokenScript* token : player.GetAllTokens()) {
    if (!token) continue;
    const int pos = token->GetCurrentPos();
    // A token at 0 is not yet on the track: only a six brings it out, and with other numbers it is
    // no move at all.
    if (pos == 0) {
      if (diceResult == DiceNumber::SIX) {
        Add(data, ActionStates::Open, token);
        Add(data, ActionStates::Movables, token);
      }
      continue;
    }
    if (pos > LAST_TRACK_POS) {
      // The last cell needs an exact number; a token that would overshoot it cannot move.
      if (pos + f > TokenScript::END_POS) continue;
      Add(data, ActionStates::Movables, token);
      if (pos + f == TokenScript::END_POS) Add(data, ActionStates::Pass, token);
      continue;
    }
    Add(data, ActionStates::Movables, token);
    const bool nearFinish = TokenScript::END_POS - pos <= 6;
    if (token->IsOnStopPoint(pos + f))
      Add(data, nearFinish ? ActionStates::WinningTokenToSafe : ActionStates::NormalTokenToSafe, token);
    if (!manager) continue;
    for (PlayerScript* other : manager->GetAllPlayers()) {
      if (!other || other == &player) continue;
      for (TokenScript* opponent : other->GetAllTokens()) {
        // An opponent on a stop point counts neither as a target nor as a threat.
        if (!opponent || opponent->IsOnStopPoint()) continue;
        const int ahead = GetTokenDistance(*token, *opponent);
        // Zero means both share a cell and -1 that one is off the track; neither is a chase or a
        // kill.
        if (ahead > 0) {
          if (ahead == f) {
            Add(data, ActionStates::Kill, token);
          } else if (ahead <= NEAR) {
            Add(data, ActionStates::Chase, token);
          }
        }
        // The swapped arguments measure from the opponent forward to this token. With the token on
        // 10 and the opponent on 6, ahead is 48 and behind is 4, so the token is in danger.
        const int behind = GetTokenDistance(*opponent, *token);
        if (behind >= 1 && behind <= NEAR) {
          Add(data, ActionStates::InDangerOnNormalPos, token);
          if (nearFinish) Add(data, ActionStates::InDangerOnWinningPos, token);
        }
      }
    }
  }
  return data;
}

TokenScript* AIManager::GetBestTokenToMove(const MovableTokensData& movableTokens, const PlayerScript&, DiceNumber) {
  InGameManager* manager = InGameManager::Of(*this);
  Random& random = manager ? manager->GetRandom() : ownRandom;
  // The enumeration's order is the priority, and Movables is left out because it is the fallback
  // below.
  for (int state = 0; state < static_cast<int>(ActionStates::Movables); ++state) {
    const auto& list = movableTokens.movableTokens[static_cast<std::size_t>(state)];
    if (list.empty()) continue;
    const auto& row = parameters.actions[static_cast<std::size_t>(state)];
    // A stored table may say a state was never offered; such a state is simply never preferred.
    const double rate = row[1] > 0 ? static_cast<double>(row[0]) / row[1] * 100.0 : 0.0;
    const int r = random.Range(0, 99);
    // A row of 8 taken in 10 offers gives 80 and passes on a draw of 80 or less; 10 in 10 always
    // passes. A token listed twice has twice the chance within its list.
    if (rate >= r) return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size()) - 1))];
  }
  const auto& movables = movableTokens.movableTokens[static_cast<std::size_t>(ActionStates::Movables)];
  TokenScript* best = nullptr;
  // When no state was followed, the token furthest along moves, the first one winning a tie. With
  // nothing movable the result is nullptr.
  for (TokenScript* token : movables)
    if (!best || token->GetCurrentPos() > best->GetCurrentPos()) best = token;
  return best;
}

void AIManager::LearnPlayerAction(const MovableTokensData& data, const TokenScript& movedToken) {
  for (std::size_t state = 0; state < data.movableTokens.size(); ++state) {
    const auto& list = data.movableTokens[state];
    // Tokens are matched by address, so data must list the same token objects that movedToken
    // comes from.
    for (const TokenScript* token : list)
      if (token == &movedToken) ++parameters.actions[state][0];
    if (!list.empty()) ++parameters.actions[state][1];
  }
}

void AIManager::WriteActionParametrs() {
  if (KeyValueStore* store = GetWorld().Services().Find<KeyValueStore>()) store->SetString(AI_DATA_KEY, parameters.ToJson());
}

}  // namespace ludo
