#pragma once

#include <string>
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "net/DataView.h"

namespace ludo {

// One REST answer read by the rules of DataRules and DataView. Most answers carry an outcome
// (`status` or `success`), a message (`message` or `msg`) and a payload (`result` or `data`); a
// text that is not a JSON object has none of them and is told apart by Readable().
//
//   const ServerAnswer answer(serverResponse);
//   if (!answer.StatusIsOne()) return ShowRefusal(answer.Reason());
//   const std::string version = answer.FirstResult()["version"].TextOr();
class ServerAnswer {
 public:
  explicit ServerAnswer(std::string_view text);
  ServerAnswer(const ServerAnswer&) = delete;
  ServerAnswer& operator=(const ServerAnswer&) = delete;
  ~ServerAnswer();

  [[nodiscard]] bool Readable() const;
  // `status` is the number 1 (the text "1" is a refusal).
  [[nodiscard]] bool StatusIsOne() const;
  // `success` read as an integer is 1: the number 1 or the text "1".
  [[nodiscard]] bool SuccessIsOne() const;
  // The text of `message`, else of `msg`; empty when neither has one.
  [[nodiscard]] std::string Message() const;
  // Why the operation was refused: `response` when the answer has it, else the message.
  [[nodiscard]] std::string Reason() const;
  // `result`, else `data`.
  [[nodiscard]] DataView Result() const;
  // The first element of a payload that is a list.
  [[nodiscard]] DataView FirstResult() const { return Result().First(); }
  [[nodiscard]] DataView Root() const { return DataView{document.get()}; }
  [[nodiscard]] DataView operator[](std::string_view key) const { return Root()[key]; }

 private:
  // Kept behind a pointer so that readers need not compile the JSON library's header.
  std::unique_ptr<const nlohmann::json> document;
};

}  // namespace ludo
