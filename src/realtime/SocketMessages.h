#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "realtime/SocketEvetns.h"

namespace ludo {

// One received event: its kind and the JSON text of its argument list (empty for the built-in
// connect and disconnect).
struct SocketResponse {
  SocketEvetns eventType = SocketEvetns::Null;
  std::string data;
};

// One outgoing message. Exactly one payload is set; `requestDataStructure` is the payload's
// JSON text, kept for the log.
struct SocketRequest {
  std::optional<nlohmann::ordered_json> jsonDataToBeSend;
  std::optional<std::string> plainDataToBeSend;
  std::string emitEvent;
  std::string requestDataStructure;
};

}  // namespace ludo
