/*
 * Turns a server base and a socket path into what a WebSocket connection needs, or into a refusal
 * that carries only an error text. Parse reads the scheme, the authority, the host and port, then
 * checks the path, and the first broken rule ends it.
 */
#include "host/SocketIoEndpoint.h"

#include <utility>

namespace ludo {
namespace {

SocketIoEndpoint Refused(std::string error) {
  SocketIoEndpoint endpoint;
  endpoint.error = std::move(error);
  return endpoint;
}

}  // namespace

SocketIoEndpoint SocketIoEndpoint::Parse(const std::string& url, const std::string& path) {
  const std::size_t schemeEnd = url.find("://");
  // Without "://" the scheme stays empty and is refused below, so schemeEnd + 3 is computed only
  // from a real position.
  const std::string scheme = schemeEnd == std::string::npos ? std::string() : url.substr(0, schemeEnd);
  SocketIoEndpoint endpoint;
  std::string defaultPort;
  if (scheme == "http" || scheme == "ws") {
    defaultPort = "80";
  } else if (scheme == "https" || scheme == "wss") {
    endpoint.tls = true;
    defaultPort = "443";
  } else {
    return Refused("unsupported server address (scheme must be http, https, ws or wss)");
  }

  const std::size_t authorityStart = schemeEnd + 3;
  const std::size_t authorityEnd = url.find_first_of("/?#", authorityStart);
  // When nothing follows the authority, authorityEnd is npos and the oversized count is cut by
  // substr to the end of the text.
  const std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);
  const std::string rest = authorityEnd == std::string::npos ? std::string() : url.substr(authorityEnd);
  if (!rest.empty() && rest != "/") return Refused("server address must be a base without path or query");
  if (authority.find('@') != std::string::npos) return Refused("server address must not carry user information");

  std::string hostPart;
  std::string portPart;
  if (!authority.empty() && authority[0] == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string::npos || (close + 1 < authority.size() && authority[close + 1] != ':')) {
      return Refused("bad IPv6 address in server address");
    }
    // "[::1]:3002" gives host "::1", hostPart "[::1]" and portPart "3002".
    endpoint.host = authority.substr(1, close - 1);
    hostPart = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) portPart = authority.substr(close + 2);
  } else {
    const std::size_t colon = authority.rfind(':');
    endpoint.host = authority.substr(0, colon);
    hostPart = endpoint.host;
    if (colon != std::string::npos) portPart = authority.substr(colon + 1);
  }
  if (endpoint.host.empty()) return Refused("server address has no host");
  // A colon with nothing after it also takes the scheme's default port.
  if (portPart.empty()) {
    portPart = defaultPort;
  } else {
    // The length test keeps std::stoi in range: five digits reach at most 99999, and the calls run
    // only when digits holds.
    const bool digits = portPart.size() <= 5 && portPart.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(portPart) < 1 || std::stoi(portPart) > 65535) return Refused("bad port in server address");
  }
  if (path.empty() || path[0] != '/' || path.find_first_of("?# ") != std::string::npos) {
    return Refused("socket path must start with '/' and carry no query");
  }

  endpoint.port = portPart;
  endpoint.hostHeader = hostPart + ":" + portPart;
  endpoint.target = path + "?EIO=4&transport=websocket";
  return endpoint;
}

}  // namespace ludo
