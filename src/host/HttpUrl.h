#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludo {

// An absolute http or https address taken apart for a request: whether it needs TLS, the host
// (an IPv6 literal without its brackets), the port and the target (path and query, "/" at least).
// Anything else (another scheme, user names, spaces or control bytes, a bad port) is refused, so
// that an address taken from a server answer can only make an HTTP request.
struct HttpUrl {
  bool tls = false;
  std::string host;
  int port = 80;
  std::string target = "/";

  // nullopt with the reason in `error` when the address is not one this client requests.
  [[nodiscard]] static std::optional<HttpUrl> Parse(std::string_view text, std::string& error);
  // Where a redirect's Location points, read against this address (absolute, scheme-relative,
  // absolute-path, query-only or relative-path forms).
  [[nodiscard]] std::optional<HttpUrl> Resolve(std::string_view location, std::string& error) const;

  // The value of the Host header: the port only when it is not the scheme's own.
  [[nodiscard]] std::string HostHeader() const;
  // True when both name the same scheme, host and port, the origin a credential belongs to.
  [[nodiscard]] bool SameOrigin(const HttpUrl& other) const;
  [[nodiscard]] bool HostIsAddress() const;

 private:
  [[nodiscard]] std::string Bracketed() const;
  [[nodiscard]] std::string HostHeaderWithPort() const;
};

}  // namespace ludo
