#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/Clock.h"

namespace ludo {

// One Engine.IO v4 text frame as a WebSocket-only client of the default Socket.IO v5 namespace
// sees it, and the encoders of the frames such a client sends. Pure text work, no I/O.
struct SocketIoPacket {
  enum class Kind {
    Malformed,     // did not decode; `error` says why
    Open,          // Engine.IO handshake with the heartbeat timings
    Close,         // Engine.IO close
    Ping,          // heartbeat, to be answered with EncodePong(pingData) at once
    Connected,     // the server accepted the default namespace
    Disconnected,  // the server ended the default namespace on purpose
    ConnectError,  // the server refused the default namespace
    Event,         // a named event, with or without ack id or binary attachments
    Ignored,       // valid but of no use here: pong, noop, upgrade, ack, another namespace
  };

  // Whole frames of this size or more are never sent: the server closes the connection on them.
  static constexpr std::size_t MAX_MESSAGE_BYTES = 1'000'000;

  Kind kind = Kind::Malformed;
  std::string error;
  std::string sid;                             // Open: Engine.IO session; Connected: connection id
  Micros pingInterval = 0;                     // Open
  Micros pingTimeout = 0;                      // Open
  std::size_t maxPayload = MAX_MESSAGE_BYTES;  // Open: largest frame the server accepts
  std::string pingData;                        // Ping
  std::string eventName;                       // Event
  std::string argsJson;                        // Event: the arguments as a JSON array, as sent
  std::string message;                         // ConnectError
  std::size_t attachments = 0;                 // binary frames that follow this one, to be dropped

  // Never throws; malformed input of any kind gives Kind::Malformed. Error texts never quote the
  // input, so that they can be logged.
  [[nodiscard]] static SocketIoPacket Decode(std::string_view frame);

  // A frame to send, or the reason it cannot be sent.
  struct Encoded {
    std::string frame;
    std::string error;
    [[nodiscard]] bool Ok() const { return error.empty(); }
  };
  // An event whose only argument is `text` as a JSON string.
  [[nodiscard]] static Encoded EncodeStringEvent(std::string_view eventName, std::string_view text);
  // An event whose only argument is the JSON value `jsonText`, sent as written.
  [[nodiscard]] static Encoded EncodeJsonEvent(std::string_view eventName, std::string_view jsonText);
  // The CONNECT of the default namespace, with `authJson` as its payload when that is a JSON
  // object (anything else would make the server close the connection, so it is left out).
  [[nodiscard]] static std::string EncodeConnect(std::string_view authJson = {});
  [[nodiscard]] static std::string EncodePong(std::string_view pingData);

  // Names the Socket.IO peers keep for themselves; they are never emitted nor accepted as events.
  [[nodiscard]] static bool IsReservedEventName(std::string_view eventName);
};

}  // namespace ludo
