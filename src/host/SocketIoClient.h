#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Clock.h"

namespace ludo {

// How a connection is opened. The client never connects by itself and never reconnects by itself:
// only Open() starts a connection, and the application decides when to open another one.
struct SocketIoOptions {
  // The whole connect, from name look-up to the server's namespace answer, must finish in this time.
  Micros connectTimeout = SecondsToMicros(4);
  std::string path = "/socket.io/";
  // The CONNECT packet's payload, a JSON object such as {"token":"..."} that tells the server who
  // connects; empty sends a bare CONNECT. It is never logged.
  std::string auth;
};

// An emit argument that is JSON text and goes on the wire as that JSON value, where a plain string
// argument goes as a JSON string.
struct SocketIoJson {
  std::string text;
};

// A Socket.IO v5 client of the default namespace, one argument per emitted event, for the main
// thread. Nothing is delivered inside the calls that start things: connect, disconnect, error and
// event handlers run inside Poll(), in arrival order, except the disconnect that Close() reports
// itself. A connection ends in exactly one disconnect report, whether it was refused, timed out,
// dropped, ended by the server or closed by the application; one that fails before the server
// accepted it reports an error first and gives REASON_CONNECT_FAILED. Open() and Close() discard
// what the previous connection has not delivered yet, so a handler that replaces the connection
// hears nothing more of the old one.
class SocketIoClient {
 public:
  using ConnectHandler = std::function<void()>;
  using DisconnectHandler = std::function<void(const std::string& reason)>;
  using ErrorHandler = std::function<void(const std::string& text)>;
  // Receives the event's arguments as the JSON text of an array, e.g. `[{"userId":"7"}]`.
  using EventHandler = std::function<void(const std::string& argsJson)>;

  // Reasons given to disconnect handlers.
  static constexpr std::string_view REASON_CLIENT_CLOSE = "io client disconnect";
  static constexpr std::string_view REASON_SERVER_DISCONNECT = "io server disconnect";
  static constexpr std::string_view REASON_PING_TIMEOUT = "ping timeout";
  static constexpr std::string_view REASON_TRANSPORT_CLOSE = "transport close";
  static constexpr std::string_view REASON_TRANSPORT_ERROR = "transport error";
  static constexpr std::string_view REASON_CONNECT_FAILED = "connect failed";
  // Start of the error text reported when a handler threw.
  static constexpr std::string_view HANDLER_EXCEPTION = "exception in an event handler: ";

  SocketIoClient() = default;
  SocketIoClient(const SocketIoClient&) = delete;
  SocketIoClient& operator=(const SocketIoClient&) = delete;
  virtual ~SocketIoClient() = default;

  // Connects to a server base such as "http://127.0.0.1:3002" or "https://host" ("ws" and "wss"
  // are accepted too). A connection still open or opening is closed first, as by Close().
  virtual void Open(const std::string& url, const SocketIoOptions& options) = 0;
  // Ends the connection and reports the disconnect before returning; nothing when none is open.
  virtual void Close() = 0;
  // Emits go out in call order. Before the server has accepted the connection they are held and
  // sent right after; without an open connection, or when the event cannot be sent (reserved name,
  // invalid UTF-8 or JSON, too large), the emit is dropped with a logged error.
  virtual void Emit(const std::string& eventName, const std::string& text) = 0;
  virtual void Emit(const std::string& eventName, const SocketIoJson& json) = 0;

  // The connection id the server gave; empty when not connected.
  [[nodiscard]] virtual std::string Id() const = 0;
  [[nodiscard]] virtual bool IsConnected() const = 0;
  // Does the ready I/O without blocking, then runs the handlers of what arrived.
  virtual void Poll() = 0;

  // One handler each; a new one replaces the old. Handlers may call any operation of the client.
  void OnConnect(ConnectHandler handler) { onConnect = std::move(handler); }
  void OnDisconnect(DisconnectHandler handler) { onDisconnect = std::move(handler); }
  void OnError(ErrorHandler handler) { onError = std::move(handler); }
  void On(const std::string& eventName, EventHandler handler) { eventHandlers[eventName] = std::move(handler); }
  // Removes every handler: whoever registered them hears nothing more of this client, whichever
  // connection it has open, and a handler running now finishes as it is.
  void ClearHandlers();
  // The names of the events that have a handler, in name order: what a test double drives.
  [[nodiscard]] std::vector<std::string> HandledEvents() const;

 protected:
  // Each runs a copy of the handler, so that it may replace itself. An exception it throws stays
  // here and is reported as an error, so that one bad handler cannot end the main loop.
  void NotifyConnect();
  void NotifyDisconnect(const std::string& reason);
  void NotifyEvent(const std::string& eventName, const std::string& argsJson);
  void NotifyError(const std::string& text);

 private:
  ConnectHandler onConnect;
  DisconnectHandler onDisconnect;
  ErrorHandler onError;
  std::map<std::string, EventHandler, std::less<>> eventHandlers;
};

}  // namespace ludo
