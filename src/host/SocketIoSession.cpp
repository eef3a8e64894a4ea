/*
 * Runs one connection's protocol as a small state machine: OnText decodes a frame and then answers
 * through the transport, reports through the sink, or ends the connection. The usual path is the
 * open packet, the CONNECT sent, its answer, then events. Emits wait in heldEmits until that
 * answer, and outgoing frames pass through Send, which applies the size limit. Fail and Stop are
 * the two ways to end; both set `ended`, after which text frames, emits and further failures are
 * ignored.
 */
#include "host/SocketIoSession.h"

#include <spdlog/spdlog.h>

namespace ludo {

void SocketIoSession::OnText(std::string_view frame) {
  if (ended) return;
  SocketIoPacket packet = SocketIoPacket::Decode(frame);
  // Counted before the kind is looked at, so the binary frames of an event that is dropped below
  // are still expected and OnBinary discards them quietly.
  pendingAttachments += packet.attachments;
  switch (packet.kind) {
    case SocketIoPacket::Kind::Malformed:
      spdlog::warn("socket: dropped a malformed packet of {} bytes: {}", frame.size(), packet.error);
      break;
    case SocketIoPacket::Kind::Open:
      if (engineOpen) {
        spdlog::warn("socket: dropped a second open packet");
        break;
      }
      engineOpen = true;
      heartbeatPeriod = packet.pingInterval + packet.pingTimeout;
      maxPayload = packet.maxPayload;
      transport.ArmHeartbeat(heartbeatPeriod);
      Send(SocketIoPacket::EncodeConnect(auth));
      break;
    case SocketIoPacket::Kind::Ping:
      // Before the open packet heartbeatPeriod is still 0, so such a ping is answered but arms
      // nothing.
      if (engineOpen) transport.ArmHeartbeat(heartbeatPeriod);
      Send(SocketIoPacket::EncodePong(packet.pingData));
      break;
    case SocketIoPacket::Kind::Connected:
      OnNamespaceConnected(std::move(packet.sid));
      break;
    case SocketIoPacket::Kind::Disconnected:
      Fail(SocketIoClient::REASON_SERVER_DISCONNECT, {});
      break;
    case SocketIoPacket::Kind::Close:
      Fail(SocketIoClient::REASON_TRANSPORT_CLOSE, {});
      break;
    case SocketIoPacket::Kind::ConnectError:
      Fail(SocketIoClient::REASON_CONNECT_FAILED, "the server refused the connection: " + packet.message);
      break;
    case SocketIoPacket::Kind::Event:
      if (!connected) {
        spdlog::warn("socket: dropped event {} that came before the connection was accepted", packet.eventName);
        break;
      }
      sink({generation, SocketIoNotice::Type::Event, std::move(packet.eventName), std::move(packet.argsJson)});
      break;
    case SocketIoPacket::Kind::Ignored:
      break;
  }
}

void SocketIoSession::OnBinary() {
  if (pendingAttachments > 0) {
    --pendingAttachments;
  } else {
    spdlog::warn("socket: dropped a binary frame nobody announced");
  }
}

void SocketIoSession::OnConnectTimeout(Micros timeout) {
  if (ended || connected) return;
  Fail(SocketIoClient::REASON_CONNECT_FAILED, "connect timeout after " + std::to_string(timeout / 1000) + " ms");
}

// An accepted connection that breaks gives an empty error, so Fail sends only the disconnect
// notice and `detail` is left out.
void SocketIoSession::OnTransportLost(bool closed, const std::string& detail) {
  Fail(closed ? SocketIoClient::REASON_TRANSPORT_CLOSE : SocketIoClient::REASON_TRANSPORT_ERROR,
       connected ? std::string() : "connection lost before the server accepted it: " + detail);
}

void SocketIoSession::OnConnectFailed(std::string error) { Fail(SocketIoClient::REASON_CONNECT_FAILED, std::move(error)); }

void SocketIoSession::OnNamespaceConnected(std::string sid) {
  if (connected) {
    spdlog::warn("socket: dropped a second CONNECT answer");
    return;
  }
  connected = true;
  transport.StopConnectTimer();
  // Held frames go out in the order they were emitted and before the Connected notice, so whatever
  // the client sends in reply to that notice follows them.
  std::vector<std::string> held = std::move(heldEmits);
  heldEmits.clear();
  for (std::string& frame : held) Send(std::move(frame));
  sink({generation, SocketIoNotice::Type::Connected, {}, std::move(sid)});
}

void SocketIoSession::Emit(std::string frame) {
  if (ended) return;
  if (connected) {
    Send(std::move(frame));
  } else {
    heldEmits.push_back(std::move(frame));
  }
}

void SocketIoSession::Send(std::string frame) {
  if (frame.size() > maxPayload) {
    spdlog::error("socket: a packet of {} bytes exceeds the server's limit of {} and is not sent", frame.size(),
                  maxPayload);
    return;
  }
  transport.SendFrame(std::move(frame));
}

void SocketIoSession::Stop() {
  if (ended) return;
  ended = true;
  transport.Shutdown();
}

void SocketIoSession::Fail(std::string_view reason, std::string error) {
  if (ended) return;
  // Set before Shutdown so that a loss the transport reports while closing finds the session over
  // and gives no second disconnect.
  ended = true;
  if (!connected) {
    // The text quotes the reason passed in, so it has to be built before that reason is replaced.
    if (error.empty()) error = "connection ended before the server accepted it (" + std::string(reason) + ")";
    reason = SocketIoClient::REASON_CONNECT_FAILED;
  }
  transport.Shutdown();
  if (!error.empty()) sink({generation, SocketIoNotice::Type::Error, {}, std::move(error)});
  sink({generation, SocketIoNotice::Type::Disconnected, {}, std::string(reason)});
}

}  // namespace ludo
