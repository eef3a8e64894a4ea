#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/SocketIoEndpoint.h"

namespace ludo {
namespace {

TEST(SocketIoEndpointTest, TakesTheServerBaseApart) {
  struct Case {
    std::string url;
    std::string path;
    bool tls;
    std::string host;
    std::string port;
    std::string hostHeader;
    std::string target;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:3002", "/socket.io/", false, "127.0.0.1", "3002", "127.0.0.1:3002",
       "/socket.io/?EIO=4&transport=websocket"},
      {"http://127.0.0.1:3002/", "/socket.io/", false, "127.0.0.1", "3002", "127.0.0.1:3002",
       "/socket.io/?EIO=4&transport=websocket"},
      {"https://game.example.com", "/socket.io/", true, "game.example.com", "443", "game.example.com:443",
       "/socket.io/?EIO=4&transport=websocket"},
      {"http://localhost", "/socket.io/", false, "localhost", "80", "localhost:80",
       "/socket.io/?EIO=4&transport=websocket"},
      {"ws://[::1]:3003/", "/rt/", false, "::1", "3003", "[::1]:3003", "/rt/?EIO=4&transport=websocket"},
      {"wss://[2001:db8::7]", "/socket.io/", true, "2001:db8::7", "443", "[2001:db8::7]:443",
       "/socket.io/?EIO=4&transport=websocket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const SocketIoEndpoint endpoint = SocketIoEndpoint::Parse(c.url, c.path);
    ASSERT_TRUE(endpoint.Ok()) << endpoint.error;
    EXPECT_EQ(endpoint.tls, c.tls);
    EXPECT_EQ(endpoint.host, c.host);
    EXPECT_EQ(endpoint.port, c.port);
    EXPECT_EQ(endpoint.hostHeader, c.hostHeader);
    EXPECT_EQ(endpoint.target, c.target);
  }
}

TEST(SocketIoEndpointTest, RefusesWhatItCannotConnectTo) {
  struct Case {
    std::string url;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"", "/socket.io/"},
      {"127.0.0.1:3002", "/socket.io/"},
      {"ftp://127.0.0.1:3002", "/socket.io/"},
      {"HTTP//127.0.0.1", "/socket.io/"},
      {"http://", "/socket.io/"},
      {"http://:3002", "/socket.io/"},
      {"http://127.0.0.1:0", "/socket.io/"},
      {"http://127.0.0.1:65536", "/socket.io/"},
      {"http://127.0.0.1:99999999999", "/socket.io/"},
      {"http://127.0.0.1:30a2", "/socket.io/"},
      {"http://127.0.0.1:-1", "/socket.io/"},
      {"http://127.0.0.1:3002/admin", "/socket.io/"},
      {"http://127.0.0.1:3002/?token=abc", "/socket.io/"},
      {"http://127.0.0.1:3002#x", "/socket.io/"},
      {"http://user:secret@127.0.0.1:3002", "/socket.io/"},
      {"http://[::1", "/socket.io/"},
      {"http://[::1]3002", "/socket.io/"},
      {"http://127.0.0.1:3002", ""},
      {"http://127.0.0.1:3002", "socket.io/"},
      {"http://127.0.0.1:3002", "/socket.io/?EIO=3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + c.path);
    const SocketIoEndpoint endpoint = SocketIoEndpoint::Parse(c.url, c.path);
    EXPECT_FALSE(endpoint.Ok());
    EXPECT_TRUE(endpoint.host.empty());
    EXPECT_EQ(endpoint.error.find("secret"), std::string::npos) << endpoint.error;
  }
}

}  // namespace
}  // namespace ludo
