#include "engine/ServerDiceRecord.h"

#include <algorithm>
#include <limits>
#include <spdlog/spdlog.h>

#include "contracts/MatchState.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {
namespace {

using nlohmann::json;

constexpr std::size_t HASH_DIGITS = 64;

const json* Member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::optional<std::string> Text(const json& object, const char* key, std::size_t maxSize) {
  const json* value = Member(object, key);
  if (!value || !value->is_string() || value->get_ref<const std::string&>().size() > maxSize) return std::nullopt;
  return value->get<std::string>();
}

// Ids are texts on the wire; a whole number is taken as its decimal text.
std::optional<std::string> Id(const json& object) {
  const json* value = Member(object, "userId");
  if (value && value->is_string()) return value->get<std::string>();
  if (value && value->is_number_integer()) return value->dump();
  return std::nullopt;
}

std::optional<int> WholeNumber(const json& object, const char* key) {
  const json* value = Member(object, key);
  if (!value || !value->is_number_integer()) return std::nullopt;
  const auto number = value->get<long long>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(number);
}

}  // namespace

void ServerDiceRecord::Awake() {
  if (const MatchState* state = Services().Find<MatchState>()) settingsSayServerDice = state->ServerDice();
  Services().Provide<MatchDiceCheck>(*this);
  Services().Provide<ServerDiceRecord>(*this);
}

void ServerDiceRecord::OnDestroy() {
  Services().Withdraw<ServerDiceRecord>(*this);
  Services().Withdraw<MatchDiceCheck>(*this);
}

void ServerDiceRecord::OnPlayerData(const std::string& serverResponse) {
  const std::optional<json> argument = MatchEventData::ArgumentZero(serverResponse);
  if (!argument || !argument->is_array() || argument->empty() || !(*argument)[0].is_object()) return;
  const json& first = (*argument)[0];
  if (evidence.tableId.empty())
    if (std::optional<std::string> tableId = Text(first, "tableId", HASH_DIGITS)) evidence.tableId = *tableId;
  // A hash of another form can never match a seed; it is kept (shortened) so that the check says so.
  if (std::optional<std::string> hash = Text(first, "diceHash", std::numeric_limits<std::size_t>::max()); hash && !hash->empty()) {
    hash->resize(std::min(hash->size(), HASH_DIGITS + 1));
    if (evidence.committedHash.empty()) {
      evidence.committedHash = *hash;
      evidence.commitmentLate = !evidence.heard.empty() || Member(first, "diceSeed") || Member(first, "diceRolls");
    } else if (*hash != evidence.committedHash) {
      evidence.commitmentChanged = true;
    }
  }
  ReadReveal(first);
}

void ServerDiceRecord::ReadReveal(const json& first) {
  const json* seed = Member(first, "diceSeed");
  const json* rolls = Member(first, "diceRolls");
  if (!seed && !rolls) return;
  evidence.seedHex = seed && seed->is_string() ? seed->get<std::string>().substr(0, HASH_DIGITS + 1) : std::string();
  evidence.rolls.reset();
  evidence.revealUnreadable = !rolls || !rolls->is_array() || rolls->size() > DiceVerifier::MAX_ROLLS;
  if (evidence.revealUnreadable) return;
  std::vector<RevealedRoll> list;
  list.reserve(rolls->size());
  for (const json& roll : *rolls) {
    const std::optional<int> index = roll.is_object() ? WholeNumber(roll, "rollIndex") : std::nullopt;
    const std::optional<std::string> userId = roll.is_object() ? Id(roll) : std::nullopt;
    const std::optional<int> face = roll.is_object() ? WholeNumber(roll, "diceNumber") : std::nullopt;
    if (!index || !userId || !face) {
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
  evidence.heard.push_back({roll.rollIndex, roll.userId, static_cast<int>(roll.diceNumber) + 1});
}

std::optional<DiceCheck> ServerDiceRecord::CheckDice() const {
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
