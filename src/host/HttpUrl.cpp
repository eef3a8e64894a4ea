/*
 * Takes addresses apart and puts redirect targets together. Parse() is the one gate: Resolve()
 * turns each form of Location into an absolute address and hands it to Parse(), so a redirect
 * meets the same checks as a first address. A host name is stored in lower case, which lets
 * SameOrigin() compare plain strings.
 */
#include "host/HttpUrl.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace ludo {

namespace {

constexpr const char* MALFORMED = "Malformed URL";

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Also refuses bytes from 0x7F up, so a non-ASCII path must arrive percent-encoded.
bool IsPrintable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > 0x20 && c < 0x7F; });
}

bool IsHostNameChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Splits "host[:port]" or "[v6]:port" into host and port.
bool ParseAuthority(std::string_view authority, HttpUrl& url) {
  std::string_view portText;
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    // "[::1]:8080" leaves "::1" as the host and ":8080" as the rest. The stored copy also gives
    // inet_pton the terminated string it needs.
    url.host = std::string(authority.substr(1, close - 1));
    in6_addr address{};
    if (inet_pton(AF_INET6, url.host.c_str(), &address) != 1) return false;
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (!rest.starts_with(':')) return false;
      portText = rest.substr(1);
    }
  } else {
    const auto colon = authority.find(':');
    url.host = Lower(authority.substr(0, colon));
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    if (url.host.empty() || !std::all_of(url.host.begin(), url.host.end(), IsHostNameChar)) return false;
  }
  // With no digits after the colon, or no colon, the port that Parse() set from the scheme stays.
  if (!portText.empty()) {
    int port = 0;
    const auto [end, code] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The number must fill the whole text, so "80a" is refused, as are 0 and 65536.
    if (code != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) return false;
    url.port = port;
  }
  return true;
}

}  // namespace

std::optional<HttpUrl> HttpUrl::Parse(std::string_view text, std::string& error) {
  const auto schemeEnd = text.find("://");
  const auto scheme = Lower(text.substr(0, schemeEnd == std::string_view::npos ? 0 : schemeEnd));
  if (schemeEnd == std::string_view::npos || scheme.empty()) {
    error = MALFORMED;
    return std::nullopt;
  }
  if (scheme != "http" && scheme != "https") {
    error = "Protocol \"" + scheme + "\" not supported";
    return std::nullopt;
  }
  // The fragment belongs to the reader of the page and is never sent.
  std::string_view rest = text.substr(schemeEnd + 3);
  rest = rest.substr(0, rest.find('#'));
  const auto pathStart = rest.find_first_of("/?");
  const std::string_view authority = rest.substr(0, pathStart);
  HttpUrl url;
  url.tls = scheme == "https";
  url.port = url.tls ? 443 : 80;
  // The '@' is looked for only before the path, where it would mark a user name; in a path or
  // query it is allowed.
  if (!IsPrintable(rest) || authority.find('@') != std::string_view::npos || !ParseAuthority(authority, url)) {
    error = MALFORMED;
    return std::nullopt;
  }
  if (pathStart != std::string_view::npos) {
    url.target = std::string(rest.substr(pathStart));
    if (url.target.starts_with('?')) url.target.insert(0, "/");
  }
  return url;
}

std::optional<HttpUrl> HttpUrl::Resolve(std::string_view location, std::string& error) const {
  if (location.find("://") != std::string_view::npos) return Parse(location, error);
  const std::string scheme = tls ? "https:" : "http:";
  if (location.starts_with("//")) return Parse(scheme + std::string(location), error);
  std::string path;
  if (location.starts_with('/')) {
    path = location;
  } else {
    const std::string base = target.substr(0, target.find('?'));
    // Against the target "/a/b?x=1", "?y=2" gives "/a/b?y=2" and "c" gives "/a/c", because the
    // base keeps everything up to its last slash.
    path = location.starts_with('?') ? base + std::string(location)
                                     : base.substr(0, base.rfind('/') + 1) + std::string(location);
  }
  // The port is always written out, since Parse() would otherwise fall back to the scheme's
  // default and lose a port such as 8443.
  return Parse(scheme + "//" + HostHeaderWithPort() + path, error);
}

std::string HttpUrl::HostHeader() const {
  const bool defaultPort = port == (tls ? 443 : 80);
  return defaultPort ? Bracketed() : HostHeaderWithPort();
}

bool HttpUrl::SameOrigin(const HttpUrl& other) const {
  return tls == other.tls && host == other.host && port == other.port;
}

// Relies on the host being stored without brackets, which inet_pton does not accept.
bool HttpUrl::HostIsAddress() const {
  in6_addr v6{};
  in_addr v4{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 || inet_pton(AF_INET, host.c_str(), &v4) == 1;
}

// In a parsed address only an IPv6 literal can hold a colon, as IsHostNameChar() refuses it in
// names. Without brackets its colons would run into the port's.
std::string HttpUrl::Bracketed() const { return host.find(':') != std::string::npos ? "[" + host + "]" : host; }

std::string HttpUrl::HostHeaderWithPort() const { return Bracketed() + ":" + std::to_string(port); }

}  // namespace ludo
