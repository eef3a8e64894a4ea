/*
 * Gathers a match's dice evidence and hands it to the verifier when a result is asked for. Table
 * reports supply the table id, the seed's hash and later the reveal, while single rolls are
 * appended as they come. Order of arrival matters: the first hash is the one kept, and it counts
 * as late if a roll or reveal came before or with it.
 */
#include "engine/ServerDiceRecord.h"

#include <algorithm>
#include <limits>
#include <spdlog/spdlog.h>

#include "contracts/MatchState.h"
#include "net/EventArguments.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {
namespace {

constexpr std::size_t HASH_DIGITS = 64;

// A JSON string of at most maxSize characters.
std::optional<std::string> StringUpTo(DataView value, std::size_t maxSize) {
  std::optional<std::string> text = value.String();
  if (!text || text->size() > maxSize) return std::nullopt;
  return text;
}

}  // namespace

void ServerDiceRecord::Awake() {
  // Without a MatchState the flag stays false, and a published hash alone can then put server dice
  // in use.
  if (const MatchState* state = Services().Find<MatchState>()) settingsSayServerDice = state->ServerDice();
  Services().Provide<MatchDiceCheck>(*this);
  Services().Provide<ServerDiceRecord>(*this);
}

void ServerDiceRecord::OnDestroy() {
  Services().Withdraw<ServerDiceRecord>(*this);
  Services().Withdraw<MatchDiceCheck>(*this);
}

void ServerDiceRecord::OnPlayerData(const std::string& serverResponse) {
  const EventArguments args(serverResponse);
  const DataView first = args.First().First();
  if (!first.IsObject()) return;
  if (evidence.tableId.empty())
    if (std::optional<std::string> tableId = StringUpTo(first["tableId"], HASH_DIGITS)) evidence.tableId = *tableId;
  // A hash of another form can never match a seed; it is kept (shortened) so that the check says so.
  if (std::optional<std::string> hash = first["diceHash"].String(); hash && !hash->empty()) {
    // The extra digit keeps an overlong hash recognisable: 70 characters are cut to 65, not to a
    // well-formed 64.
    hash->resize(std::min(hash->size(), HASH_DIGITS + 1));
    if (evidence.committedHash.empty()) {
      evidence.committedHash = *hash;
      evidence.commitmentLate = !evidence.heard.empty() || first["diceSeed"].Present() || first["diceRolls"].Present();
    } else if (*hash != evidence.committedHash) {
      evidence.commitmentChanged = true;
    }
  }
  ReadReveal(first);
}

// A report with neither member leaves an earlier reveal alone; one with either member replaces it
// entirely, so a seed without a roll list counts as unreadable.
void ServerDiceRecord::ReadReveal(DataView first) {
  const DataView seed = first["diceSeed"];
  const DataView rolls = first["diceRolls"];
  if (!seed.Present() && !rolls.Present()) return;
  evidence.seedHex = seed.String().value_or("").substr(0, HASH_DIGITS + 1);
  evidence.rolls.reset();
  evidence.revealUnreadable = !rolls.IsArray() || rolls.Size() > DiceVerifier::MAX_ROLLS;
  if (evidence.revealUnreadable) return;
  constexpr int MIN = std::numeric_limits<int>::min();
  constexpr int MAX = std::numeric_limits<int>::max();
  std::vector<RevealedRoll> list;
  list.reserve(rolls.Size());
  for (const DataView roll : rolls.Elements()) {
    const std::optional<int> index = roll["rollIndex"].IntegerIn(MIN, MAX);
    const std::optional<std::string> userId = roll["userId"].Id();
    const std::optional<int> face = roll["diceNumber"].IntegerIn(MIN, MAX);
    if (!index || !userId || !face) {
      // One bad entry rejects the whole list, and the rolls stay unset because they are stored
      // after the loop.
      evidence.revealUnreadable = true;
      return;
    }
    list.push_back({*index, *userId, *face});
  }
  evidence.rolls = std::move(list);
}

void ServerDiceRecord::OnDiceResult(const ServerDiceResult& roll) {
  // One roll beyond what any match has is enough for the check to refuse the list.
  if (evidence.heard.size() > DiceVerifier::MAX_ROLLS) return;
  // The enum value is shifted up by one to match the revealed face numbers, so 5 is recorded as 6.
  evidence.heard.push_back({roll.rollIndex, roll.userId, static_cast<int>(roll.diceNumber) + 1});
}

std::optional<DiceCheck> ServerDiceRecord::CheckDice() const {
  // No value means there was nothing to check, which differs from a check that failed.
  if (!InUse()) return std::nullopt;
  const DiceVerdict verdict = DiceVerifier::Verify(evidence);
  if (verdict.verified) {
    spdlog::info("all {} rolls of table {} verified", verdict.rolls, evidence.tableId);
  } else {
    spdlog::warn("the dice of table {} could not be verified: {}", evidence.tableId, verdict.problem);
  }
  return DiceCheck{verdict.verified, verdict.rolls};
}

}  // namespace ludo
