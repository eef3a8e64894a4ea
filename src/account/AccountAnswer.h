#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ludo {

// One answer of the account operations, read tolerantly: a text that is not a JSON object has no
// members, and members of the wrong type read as absent.
class AccountAnswer {
 public:
  explicit AccountAnswer(const std::string& text);

  // Whether the text was a JSON object; an answer that was not reads as empty but is told apart.
  [[nodiscard]] bool Readable() const { return readable; }
  // `success` read as an integer, from a number or its text.
  [[nodiscard]] bool SuccessIsOne() const;
  // The login's stricter rule: `status` is the number 1, never its text.
  [[nodiscard]] bool StatusIsNumberOne() const;
  [[nodiscard]] std::string Message() const { return Text("message"); }
  // Why the operation was refused: `response` when the answer has it, else `message`.
  [[nodiscard]] std::string Reason() const;
  // The `result` object; an empty object when missing.
  [[nodiscard]] const nlohmann::json& Result() const;
  [[nodiscard]] std::string Text(std::string_view key) const;

 private:
  nlohmann::json answer;
  bool readable = false;
};

}  // namespace ludo
