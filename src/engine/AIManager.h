#pragma once

#include "contracts/DiceNumber.h"
#include "engine/ActionParameters.h"
#include "engine/MovableTokensData.h"
#include "runtime/Behaviour.h"
#include "runtime/Random.h"

namespace ludo {

class PlayerScript;
class TokenScript;

// The computer opponent: sorts a seat's possible moves into action states and picks one with the
// take rates learned from the local user's own moves.
class AIManager : public Behaviour {
 public:
  static constexpr const char* AI_DATA_KEY = "AI_Data";
  static AIManager* instance;

  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // Reads the stored table; a missing, unreadable or short one is replaced by the initial table,
  // which is written back.
  void GetActionParamters();
  [[nodiscard]] MovableTokensData GetTokenStats(const PlayerScript& player, DiceNumber diceResult) const;
  [[nodiscard]] TokenScript* GetBestTokenToMove(const MovableTokensData& movableTokens, const PlayerScript& player,
                                                DiceNumber diceResult);
  void LearnPlayerAction(const MovableTokensData& data, const TokenScript& movedToken);
  // Steps along the track from a to b (0..51), or -1 when either is off the track.
  [[nodiscard]] static int GetTokenDistance(const TokenScript& a, const TokenScript& b);
  void WriteActionParametrs();
  [[nodiscard]] const ActionParameters& Parameters() const { return parameters; }

 private:
  ActionParameters parameters = ActionParameters::Initial();
  Random ownRandom;  // only when no match controller lends its generator
};

}  // namespace ludo
