/*
 * Parses the text once, in the constructor, and answers each later question by looking members up
 * in that one document, which the object owns and Root() points to.
 */
#include "net/ServerAnswer.h"

#include <nlohmann/json.hpp>

#include "net/DataRules.h"

namespace ludo {

ServerAnswer::ServerAnswer(std::string_view text)
    : document(std::make_unique<const nlohmann::json>(DataRules::Parse(text))) {}

// Defined here, where the full JSON type is known, because unique_ptr can only delete a complete
// type.
ServerAnswer::~ServerAnswer() = default;

bool ServerAnswer::Readable() const { return document->is_object(); }

bool ServerAnswer::StatusIsOne() const { return (*this)["status"].IsNumberOne(); }

bool ServerAnswer::SuccessIsOne() const { return (*this)["success"].Integer() == 1; }

std::string ServerAnswer::Message() const {
  if (std::optional<std::string> message = (*this)["message"].Text()) return *message;
  return (*this)["msg"].TextOr();
}

std::string ServerAnswer::Reason() const {
  const DataView response = (*this)["response"];
  // Presence decides: a `response` that is there without text does not fall back to Message().
  return response.Present() ? response.TextOr() : Message();
}

DataView ServerAnswer::Result() const {
  const DataView result = (*this)["result"];
  return result.Present() ? result : (*this)["data"];
}

}  // namespace ludo
