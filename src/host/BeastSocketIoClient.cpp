#include "host/BeastSocketIoClient.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <spdlog/spdlog.h>

#include "host/SocketIoEndpoint.h"
#include "host/SocketIoPacket.h"
#include "host/SocketIoSession.h"

namespace ludo {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using ErrorCode = beast::error_code;

// How long a closing handshake may take before the socket is simply closed.
constexpr std::chrono::seconds CLOSE_LINGER{1};

using Notice = SocketIoNotice;
using NoticeSink = SocketIoSession::NoticeSink;

class SessionBase {
 public:
  virtual ~SessionBase() = default;
  virtual void Start(Micros connectTimeout) = 0;
  virtual void Emit(std::string frame) = 0;
  // Ends the connection without reporting: the application's own close is reported by the client.
  virtual void Stop() = 0;
  // What the connection waits for until the next poll of the io_context (not const: Asio hands
  // out a socket's descriptor only from a mutable socket).
  virtual void AddWaitsTo(IoWait& wait) = 0;
};

using PlainWebSocket = websocket::stream<beast::tcp_stream>;
using TlsWebSocket = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// One connection attempt and, when it succeeds, the connection: the WebSocket I/O under the
// Socket.IO rules of SocketIoSession. Every asynchronous step holds the session alive until it
// completes, so the client may drop a session at any time.
template <bool TLS>
class Session final : public SessionBase, public SocketIoSession::Transport, public std::enable_shared_from_this<Session<TLS>> {
 public:
  using WebSocket = std::conditional_t<TLS, TlsWebSocket, PlainWebSocket>;

  template <typename... StreamArgs>
  Session(asio::io_context& io, SocketIoEndpoint where, std::uint64_t openCount, std::string connectAuth,
          NoticeSink reports, StreamArgs&&... streamArgs)
      : endpoint(std::move(where)),
        rules(openCount, std::move(connectAuth), std::move(reports), *this),
        resolver(io),
        ws(std::forward<StreamArgs>(streamArgs)...),
        connectTimer(io),
        heartbeatTimer(io),
        lingerTimer(io) {}

  void Start(Micros connectTimeout) override {
    connectTimer.expires_after(std::chrono::microseconds(connectTimeout));
    connectTimer.async_wait([self = this->shared_from_this(), connectTimeout](ErrorCode ec) {
      if (!ec) self->rules.OnConnectTimeout(connectTimeout);
    });
    resolver.async_resolve(endpoint.host, endpoint.port,
                           [self = this->shared_from_this()](ErrorCode ec, const tcp::resolver::results_type& results) {
                             self->OnResolved(ec, results);
                           });
  }

  void Emit(std::string frame) override { rules.Emit(std::move(frame)); }
  void Stop() override { rules.Stop(); }

  void AddWaitsTo(IoWait& wait) override {
    // Name resolution, connecting, handshakes and closing are short and partly out of sight (the
    // resolver runs on a thread of Asio's): polled every frame, as before.
    if (rules.Ended() || !upgraded) return wait.Within(PolledClient::POLL_EVERY_FRAME);
    // Between frames an open connection only waits for the server's frames, for room to write what
    // is being sent, and for its own deadlines.
    const int fd = beast::get_lowest_layer(ws).socket().native_handle();
    wait.Watch(fd, static_cast<short>(writing ? POLLIN | POLLOUT : POLLIN));
    if (writing) wait.Within(PolledClient::POLL_EVERY_FRAME);
    const auto now = asio::steady_timer::clock_type::now();
    const auto until = [&now](const asio::steady_timer& timer) {
      return std::chrono::duration_cast<std::chrono::microseconds>(timer.expiry() - now).count();
    };
    if (rules.EngineOpen()) wait.Within(until(heartbeatTimer));
    if (!rules.Connected()) wait.Within(until(connectTimer));
  }

  // ---- the transport the rules drive ----
  void SendFrame(std::string frame) override {
    outbox.push_back(std::move(frame));
    if (!writing) WriteNext();
  }

  // A silent server is dead once a ping is this late; the deadline moves with every ping.
  void ArmHeartbeat(Micros period) override {
    heartbeatTimer.expires_after(std::chrono::microseconds(period));
    heartbeatTimer.async_wait([self = this->shared_from_this()](ErrorCode ec) {
      // A wait that completed just before a re-arm still runs; the expiry tells it apart.
      if (ec || self->rules.Ended() || self->heartbeatTimer.expiry() > asio::steady_timer::clock_type::now()) return;
      self->rules.OnHeartbeatExpired();
    });
  }

  void StopConnectTimer() override { connectTimer.cancel(); }

  void Shutdown() override {
    connectTimer.cancel();
    heartbeatTimer.cancel();
    resolver.cancel();
    if (!upgraded || !ws.is_open()) {
      HardClose();
      return;
    }
    lingerTimer.expires_after(CLOSE_LINGER);
    lingerTimer.async_wait([self = this->shared_from_this()](ErrorCode ec) {
      if (!ec) self->HardClose();
    });
    // Beast allows one write at a time, and the closing frame is a write.
    if (writing) {
      closeAfterWrite = true;
    } else {
      CloseGracefully();
    }
  }

 private:
  void OnResolved(ErrorCode ec, const tcp::resolver::results_type& results) {
    if (rules.Ended()) return;
    if (ec) {
      rules.OnConnectFailed("could not resolve " + endpoint.host + ": " + ec.message());
      return;
    }
    beast::get_lowest_layer(ws).async_connect(
        results, [self = this->shared_from_this()](ErrorCode connectEc, const tcp::endpoint&) {
          self->OnTcpConnected(connectEc);
        });
  }

  void OnTcpConnected(ErrorCode ec) {
    if (rules.Ended()) return;
    if (ec) {
      rules.OnConnectFailed("could not connect to " + endpoint.hostHeader + ": " + ec.message());
      return;
    }
    if constexpr (TLS) {
      auto& tls = ws.next_layer();
      ErrorCode notAddress;
      asio::ip::make_address(endpoint.host, notAddress);
      // Server name indication is for names only; certificates of addresses are checked without it.
      if (notAddress && !SSL_set_tlsext_host_name(tls.native_handle(), endpoint.host.c_str())) {
        rules.OnConnectFailed("could not set the TLS server name");
        return;
      }
      tls.set_verify_mode(ssl::verify_peer);
      tls.set_verify_callback(ssl::host_name_verification(endpoint.host));
      tls.async_handshake(ssl::stream_base::client, [self = this->shared_from_this()](ErrorCode handshakeEc) {
        if (self->rules.Ended()) return;
        if (handshakeEc) {
          self->rules.OnConnectFailed("TLS handshake with " + self->endpoint.hostHeader +
                                      " failed: " + handshakeEc.message());
          return;
        }
        self->StartUpgrade();
      });
    } else {
      StartUpgrade();
    }
  }

  void StartUpgrade() {
    // The connect timer and the heartbeat rule are the only time limits; Beast keeps none of its own.
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = websocket::stream_base::none();
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    ws.set_option(timeouts);
    ws.async_handshake(endpoint.hostHeader, endpoint.target, [self = this->shared_from_this()](ErrorCode ec) {
      if (self->rules.Ended()) return;
      if (ec) {
        self->rules.OnConnectFailed("WebSocket upgrade at " + self->endpoint.hostHeader + " failed: " + ec.message());
        return;
      }
      self->upgraded = true;
      self->ws.text(true);
      self->Read();
    });
  }

  void Read() {
    ws.async_read(readBuffer, [self = this->shared_from_this()](ErrorCode ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(ErrorCode ec) {
    if (rules.Ended()) return;
    if (ec) {
      const bool closed = ec == websocket::error::closed || ec == asio::error::eof || ec == asio::error::connection_reset;
      rules.OnTransportLost(closed, ec.message());
      return;
    }
    const bool text = ws.got_text();
    std::string frame = beast::buffers_to_string(readBuffer.data());
    readBuffer.consume(readBuffer.size());
    if (text) {
      rules.OnText(frame);
    } else {
      rules.OnBinary();
    }
    if (!rules.Ended()) Read();
  }

  void WriteNext() {
    writing = true;
    ws.async_write(asio::buffer(outbox.front()),
                   [self = this->shared_from_this()](ErrorCode ec, std::size_t) { self->OnWritten(ec); });
  }

  void OnWritten(ErrorCode ec) {
    writing = false;
    outbox.pop_front();
    if (rules.Ended()) {
      if (closeAfterWrite) CloseGracefully();
      return;
    }
    if (ec) {
      rules.OnTransportLost(false, ec.message());
      return;
    }
    if (!outbox.empty()) WriteNext();
  }

  void CloseGracefully() {
    ws.async_close(websocket::close_code::normal, [self = this->shared_from_this()](ErrorCode) {
      self->lingerTimer.cancel();
      self->HardClose();
    });
  }

  void HardClose() {
    ErrorCode ignored;
    beast::get_lowest_layer(ws).socket().close(ignored);
  }

  const SocketIoEndpoint endpoint;
  SocketIoSession rules;
  tcp::resolver resolver;
  WebSocket ws;
  beast::flat_buffer readBuffer;
  asio::steady_timer connectTimer;
  asio::steady_timer heartbeatTimer;
  asio::steady_timer lingerTimer;

  bool upgraded = false;
  bool writing = false;
  bool closeAfterWrite = false;
  std::deque<std::string> outbox;  // frames waiting for the one write Beast allows at a time
};

}  // namespace

struct BeastSocketIoClient::Impl {
  // Declared before the io_context so that it outlives every TLS stream the context still holds.
  std::optional<ssl::context> tlsContext;
  asio::io_context io{1};
  std::shared_ptr<SessionBase> session;
  // Connections that ended but may still be closing: the loop keeps polling while they do.
  std::vector<std::weak_ptr<SessionBase>> closing;
  // Counts Open() and Close() calls; what an earlier connection still reports is recognised by it.
  std::uint64_t generation = 0;
  bool connected = false;
  std::string id;
  std::vector<Notice> notices;

  ~Impl() {
    if (session) session->Stop();
  }

  void Accept(Notice notice) {
    if (notice.generation != generation) return;
    if (notice.type == Notice::Type::Connected) {
      connected = true;
      id = notice.text;
    } else if (notice.type == Notice::Type::Disconnected) {
      closing.push_back(session);
      session.reset();
      connected = false;
      id.clear();
    }
    notices.push_back(std::move(notice));
  }

  // A new generation: nothing of the previous connection is delivered any more.
  void Forget() {
    ++generation;
    connected = false;
    id.clear();
    notices.clear();
  }

  void Send(const std::string& eventName, SocketIoPacket::Encoded encoded) {
    if (!encoded.Ok()) {
      spdlog::error("socket: event not sent: {}", encoded.error);
    } else if (!session) {
      spdlog::error("socket: event {} not sent: no connection is open", eventName);
    } else {
      session->Emit(std::move(encoded.frame));
    }
  }

  ssl::context& TlsContext() {
    if (!tlsContext) {
      tlsContext.emplace(ssl::context::tls_client);
      ErrorCode ec;
      tlsContext->set_default_verify_paths(ec);
      if (ec) spdlog::error("socket: the system's certificate store could not be loaded: {}", ec.message());
      tlsContext->set_verify_mode(ssl::verify_peer);
    }
    return *tlsContext;
  }
};

BeastSocketIoClient::BeastSocketIoClient() : impl(std::make_unique<Impl>()) {}

BeastSocketIoClient::~BeastSocketIoClient() = default;

void BeastSocketIoClient::Open(const std::string& url, const SocketIoOptions& options) {
  Close();
  impl->Forget();
  const std::uint64_t generation = impl->generation;

  SocketIoEndpoint endpoint = SocketIoEndpoint::Parse(url, options.path);
  if (!endpoint.Ok()) {
    impl->notices.push_back({generation, Notice::Type::Error, {}, endpoint.error});
    impl->notices.push_back({generation, Notice::Type::Disconnected, {}, std::string(REASON_CONNECT_FAILED)});
    return;
  }
  spdlog::info("socket: opening {}://{}{}", endpoint.tls ? "wss" : "ws", endpoint.hostHeader, options.path);

  NoticeSink sink = [client = impl.get()](Notice notice) { client->Accept(std::move(notice)); };
  if (endpoint.tls) {
    impl->session = std::make_shared<Session<true>>(impl->io, std::move(endpoint), generation, options.auth,
                                                    std::move(sink), impl->io, impl->TlsContext());
  } else {
    impl->session = std::make_shared<Session<false>>(impl->io, std::move(endpoint), generation, options.auth,
                                                     std::move(sink), impl->io);
  }
  impl->session->Start(options.connectTimeout);
}

void BeastSocketIoClient::Close() {
  if (!impl->session) return;
  std::shared_ptr<SessionBase> closed = std::move(impl->session);
  closed->Stop();
  impl->closing.push_back(closed);
  impl->Forget();
  spdlog::info("socket: closed by the application");
  NotifyDisconnect(std::string(REASON_CLIENT_CLOSE));
}

void BeastSocketIoClient::Emit(const std::string& eventName, const std::string& text) {
  impl->Send(eventName, SocketIoPacket::EncodeStringEvent(eventName, text));
}

void BeastSocketIoClient::Emit(const std::string& eventName, const SocketIoJson& json) {
  impl->Send(eventName, SocketIoPacket::EncodeJsonEvent(eventName, json.text));
}

void BeastSocketIoClient::AddWaitsTo(IoWait& wait) const {
  if (!impl->notices.empty()) return wait.Within(0);
  if (impl->session) impl->session->AddWaitsTo(wait);
  if (!impl->closing.empty()) wait.Within(POLL_EVERY_FRAME);
}

std::string BeastSocketIoClient::Id() const { return impl->id; }

bool BeastSocketIoClient::IsConnected() const { return impl->connected; }

void BeastSocketIoClient::Poll() {
  // An io_context that ran out of work stops, and a stopped one does nothing until restarted.
  if (impl->io.stopped()) impl->io.restart();
  impl->io.poll();
  std::erase_if(impl->closing, [](const std::weak_ptr<SessionBase>& s) { return s.expired(); });

  std::vector<Notice> batch = std::move(impl->notices);
  impl->notices.clear();
  for (const Notice& notice : batch) {
    // A handler that opened or closed the connection makes the rest of the batch history.
    if (notice.generation != impl->generation) continue;
    switch (notice.type) {
      case Notice::Type::Connected:
        spdlog::info("socket: connected");
        NotifyConnect();
        break;
      case Notice::Type::Event:
        NotifyEvent(notice.name, notice.text);
        break;
      case Notice::Type::Error:
        spdlog::warn("socket: {}", notice.text);
        NotifyError(notice.text);
        break;
      case Notice::Type::Disconnected:
        spdlog::info("socket: disconnected ({})", notice.text);
        NotifyDisconnect(notice.text);
        break;
    }
  }
}

}  // namespace ludo
