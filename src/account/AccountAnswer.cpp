/*
 * Parses an account reply once and answers questions about it without throwing on malformed text.
 */
#include "account/AccountAnswer.h"

#include "account/PlayerRecordFiller.h"

namespace ludo {

AccountAnswer::AccountAnswer(const std::string& text) : answer(nlohmann::json::parse(text, nullptr, false)) {
  // With exceptions off, a failed parse gives a discarded value, which is no object; the empty
  // object put in its place keeps the later lookups valid.
  readable = answer.is_object();
  if (!readable) answer = nlohmann::json::object_t{};
}

bool AccountAnswer::SuccessIsOne() const {
  const auto it = answer.find("success");
  if (it == answer.end()) return false;
  // A floating 1.0 or a boolean true does not count.
  if (it->is_number_integer()) return it->get<long long>() == 1;
  if (it->is_string()) return it->get<std::string>() == "1";
  return false;
}

bool AccountAnswer::StatusIsNumberOne() const {
  const auto it = answer.find("status");
  return it != answer.end() && it->is_number() && it->get<double>() == 1;
}

// A present `response` wins whatever its type; `message` is not tried after it.
std::string AccountAnswer::Reason() const { return answer.contains("response") ? Text("response") : Message(); }

const nlohmann::json& AccountAnswer::Result() const {
  // Static, so the returned reference stays valid; a found `result` lives only as long as this
  // answer.
  static const nlohmann::json empty = nlohmann::json::object();
  const auto it = answer.find("result");
  return it != answer.end() && it->is_object() ? *it : empty;
}

std::string AccountAnswer::Text(std::string_view key) const { return PlayerRecordFiller::TextOf(answer, key); }

}  // namespace ludo
