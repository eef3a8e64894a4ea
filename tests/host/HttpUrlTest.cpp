#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HttpUrl.h"

namespace ludo {
namespace {

struct Parsed {
  std::string text;
  bool tls;
  std::string host;
  int port;
  std::string target;
  std::string hostHeader;
};

TEST(HttpUrlTest, TakesApartTheAddressesThisClientRequests) {
  const std::vector<Parsed> cases = {
      {"http://127.0.0.1:3001/getSettings", false, "127.0.0.1", 3001, "/getSettings", "127.0.0.1:3001"},
      {"HTTPS://Api.Example.COM", true, "api.example.com", 443, "/", "api.example.com"},
      {"https://example.com:443/a?b=c#frag", true, "example.com", 443, "/a?b=c", "example.com"},
      {"http://example.com?q=1", false, "example.com", 80, "/?q=1", "example.com"},
      {"http://[::1]:8080/x", false, "::1", 8080, "/x", "[::1]:8080"},
  };
  for (const Parsed& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto url = HttpUrl::Parse(c.text, error);
    ASSERT_TRUE(url.has_value()) << error;
    EXPECT_EQ(url->tls, c.tls);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
    EXPECT_EQ(url->HostHeader(), c.hostHeader);
  }
}

TEST(HttpUrlTest, RefusesWhatCouldDoMoreThanAnHttpRequest) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"file:///etc/passwd", "Protocol \"file\" not supported"},
      {"gopher://example.com/", "Protocol \"gopher\" not supported"},
      {"example.com/path", "Malformed URL"},
      {"http://", "Malformed URL"},
      {"http://[::1", "Malformed URL"},
      {"http://[not-v6]/", "Malformed URL"},
      {"http://user:pass@example.com/", "Malformed URL"},
      {"http://example.com:0/", "Malformed URL"},
      {"http://example.com:65536/", "Malformed URL"},
      {"http://example.com:80x/", "Malformed URL"},
      {"http://exa mple.com/", "Malformed URL"},
      {"http://example.com/a b", "Malformed URL"},
      {std::string("http://example.com/\r\nHost: evil"), "Malformed URL"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(HttpUrl::Parse(text, error).has_value());
    EXPECT_EQ(error, expected);
  }
}

TEST(HttpUrlTest, ResolvesEveryFormOfRedirectTarget) {
  std::string error;
  const HttpUrl base = *HttpUrl::Parse("https://api.example.com:8443/v1/users/list?page=2", error);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"http://other.example.com/x", "other.example.com:80/x"},
      {"//cdn.example.com/p.png", "cdn.example.com:443/p.png"},
      {"/login", "api.example.com:8443/login"},
      {"?page=3", "api.example.com:8443/v1/users/list?page=3"},
      {"detail?id=4", "api.example.com:8443/v1/users/detail?id=4"},
  };
  for (const auto& [location, expected] : cases) {
    SCOPED_TRACE(location);
    const auto next = base.Resolve(location, error);
    ASSERT_TRUE(next.has_value()) << error;
    EXPECT_EQ(next->host + ":" + std::to_string(next->port) + next->target, expected);
  }
  EXPECT_FALSE(base.Resolve("file:///etc/hostname", error).has_value());
  EXPECT_EQ(error, "Protocol \"file\" not supported");
  EXPECT_TRUE(base.SameOrigin(*base.Resolve("/elsewhere", error)));
  EXPECT_FALSE(base.SameOrigin(*base.Resolve("http://api.example.com:8443/", error)));
  EXPECT_FALSE(base.SameOrigin(*base.Resolve("https://api.example.com/", error)));
}

}  // namespace
}  // namespace ludo
