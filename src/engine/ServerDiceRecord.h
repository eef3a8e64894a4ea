#pragma once

#include <string>

#include "contracts/MatchDiceCheck.h"
#include "engine/DiceVerifier.h"
#include "engine/MatchEventData.h"
#include "net/DataView.h"
#include "runtime/Behaviour.h"

namespace ludo {

// The dice of a server-mode match as the server decides them: whether this match's rolls come
// from the server, the hash of the seed the table committed to, every roll it showed, and the seed
// and roll list it revealed at the end, checked when the result screen asks. It provides itself
// under MatchDiceCheck and under its own type while the match exists.
class ServerDiceRecord : public Behaviour, public MatchDiceCheck {
 public:
  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // The server rolls for every seat: its settings say so, or the table published a seed's hash.
  [[nodiscard]] bool InUse() const { return settingsSayServerDice || !evidence.committedHash.empty(); }
  // Reads the dice members of a "playerObject" event (first entry only).
  void OnPlayerData(const std::string& serverResponse);
  void OnDiceResult(const ServerDiceResult& roll);
  [[nodiscard]] std::optional<DiceCheck> CheckDice() const override;
  [[nodiscard]] const DiceEvidence& Evidence() const { return evidence; }

 private:
  void ReadReveal(DataView first);

  bool settingsSayServerDice = false;
  DiceEvidence evidence;
};

}  // namespace ludo
