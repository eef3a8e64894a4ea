#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/SocketIoClient.h"
#include "host/SocketIoPacket.h"
#include "runtime/Clock.h"

namespace ludo {

// What a connection tells the client, in the order it happens.
struct SocketIoNotice {
  enum class Type { Connected, Event, Error, Disconnected };
  std::uint64_t generation = 0;
  Type type = Type::Error;
  std::string name;  // Event
  std::string text;  // Connected: the id; Event: the arguments; Error: the text; Disconnected: the reason
};

// The Engine.IO v4 and Socket.IO v5 rules of one connection of a WebSocket-only client, over
// plain text frames: the open packet and its heartbeat, the CONNECT with its payload, pings,
// events, the server's refusals and ends, emits held until the server accepts, the server's size
// limit, and the one way a connection ends (an error for a connection never accepted, then exactly
// one disconnect). The transport (the WebSocket) does the I/O and tells it what happened.
class SocketIoSession {
 public:
  // What the session asks of its transport.
  class Transport {
   public:
    virtual ~Transport() = default;
    virtual void SendFrame(std::string frame) = 0;
    // The server is dead once this long passes without a ping; every ping arms it again.
    virtual void ArmHeartbeat(Micros period) = 0;
    // The server accepted the connection: the connect time limit no longer applies.
    virtual void StopConnectTimer() = 0;
    // Ends the transport without a word to the client.
    virtual void Shutdown() = 0;
  };
  using NoticeSink = std::function<void(SocketIoNotice)>;

  SocketIoSession(std::uint64_t openCount, std::string connectAuth, NoticeSink reports, Transport& io)
      : generation(openCount), auth(std::move(connectAuth)), sink(std::move(reports)), transport(io) {}

  // ---- what the transport reports ----
  void OnText(std::string_view frame);
  void OnBinary();
  void OnHeartbeatExpired() { Fail(SocketIoClient::REASON_PING_TIMEOUT, {}); }
  void OnConnectTimeout(Micros timeout);
  // The connection broke (closed: the peer closed it; otherwise an error) with the transport's text.
  void OnTransportLost(bool closed, const std::string& detail);
  // A step of connecting failed (name look-up, TCP, TLS, upgrade), with why.
  void OnConnectFailed(std::string error);

  // ---- what the client asks ----
  // Sends at once once accepted; held until then.
  void Emit(std::string frame);
  // Ends the connection without reporting: the application's own close is reported by the client.
  void Stop();

  [[nodiscard]] bool Ended() const { return ended; }
  [[nodiscard]] bool Connected() const { return connected; }
  [[nodiscard]] bool EngineOpen() const { return engineOpen; }

 private:
  void OnNamespaceConnected(std::string sid);
  void Send(std::string frame);
  // Ends the connection and reports it; an attempt that never got accepted always ends as a failed
  // connect with an error text, so that the application can tell it from a lost connection.
  void Fail(std::string_view reason, std::string error);

  const std::uint64_t generation;
  const std::string auth;  // the CONNECT packet's payload
  const NoticeSink sink;
  Transport& transport;

  bool ended = false;
  bool engineOpen = false;
  bool connected = false;
  Micros heartbeatPeriod = 0;
  std::size_t maxPayload = SocketIoPacket::MAX_MESSAGE_BYTES;
  std::size_t pendingAttachments = 0;
  std::vector<std::string> heldEmits;  // emits made before the server accepted the connection
};

}  // namespace ludo
