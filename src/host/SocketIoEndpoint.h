#pragma once

#include <string>

namespace ludo {

// Where a Socket.IO connection goes, taken apart from the server base the application gives
// ("http://127.0.0.1:3002", "https://host", "ws://[::1]:3002/") and the socket path.
struct SocketIoEndpoint {
  bool tls = false;
  std::string host;        // without the brackets of an IPv6 literal: for look-up, SNI and checks
  std::string port;
  std::string hostHeader;  // host and port as the HTTP Host header wants them
  std::string target;      // path and query of the WebSocket upgrade request
  std::string error;       // why the address cannot be used; the other fields are then empty

  [[nodiscard]] bool Ok() const { return error.empty(); }

  // A base with a path or query is refused rather than ignored: in a Socket.IO address a path
  // names a namespace, and this client only speaks the default one.
  [[nodiscard]] static SocketIoEndpoint Parse(const std::string& url, const std::string& path);
};

}  // namespace ludo
