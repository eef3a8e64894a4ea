#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "net/DataView.h"

namespace ludo {

// The argument list of one game-server event, which arrives as the JSON text of an array, read by
// the rules of DataRules and DataView. Handlers read argument 0:
//
//   const EventArguments args(argsJson);
//   const std::optional<std::string> who = args.First()["userId"].Id();
class EventArguments {
 public:
  explicit EventArguments(std::string_view argsJson);
  EventArguments(const EventArguments&) = delete;
  EventArguments& operator=(const EventArguments&) = delete;
  ~EventArguments();

  // The text was a JSON array with at least one argument.
  [[nodiscard]] bool Readable() const;
  // Argument 0; nothing when the list is not readable.
  [[nodiscard]] DataView First() const { return DataView{document.get()}.First(); }

 private:
  // Kept behind a pointer so that readers need not compile the JSON library's header.
  std::unique_ptr<const nlohmann::json> document;
};

}  // namespace ludo
