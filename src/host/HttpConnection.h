#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/HostLookup.h"
#include "host/HttpResponseReader.h"
#include "host/HttpUrl.h"
#include "host/PolledClient.h"

namespace ludo {

class TlsContext;
class TlsSession;

// One request on a connection of its own: the host looked up, each of its addresses tried in
// turn, TLS when the address asks for it, the request sent and the answer read. Step() does what
// is ready without blocking; AddWaitsTo() names the descriptor and events it waits for.
class HttpConnection {
 public:
  // `tls` must be given for an https address.
  HttpConnection(const HttpUrl& url, std::string request, std::size_t maxBodyBytes, std::shared_ptr<TlsContext> tls);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  void Step();
  void AddWaitsTo(IoWait& wait) const;

  [[nodiscard]] bool Finished() const { return phase == Phase::Finished; }
  // The transport's failure, or the reader's; empty when the answer was read whole.
  [[nodiscard]] const std::string& Error() const { return error; }
  [[nodiscard]] HttpResponseReader& Answer() { return reader; }

 private:
  enum class Phase { Lookup, Connecting, Open, Finished };

  bool ConnectNext();
  void CheckConnected();
  // Each returns true when it got anywhere, so that Step goes on until nothing moves.
  bool DriveTls();
  bool Flush();
  bool ReceiveAvailable();
  void Arrived(std::string_view bytes);
  void Ended();
  void Fail(std::string reason);
  void CloseSocket();

  HttpUrl url;
  std::string request;
  std::shared_ptr<TlsContext> tlsContext;
  std::unique_ptr<TlsSession> tls;
  bool handshaken = false;
  Phase phase = Phase::Lookup;
  std::optional<HostLookup> lookup;
  std::vector<HostLookup::Address> addresses;
  std::size_t nextAddress = 0;
  int lastConnectError = 0;
  int fd = -1;
  bool ended = false;  // the server closed its side
  std::string out;
  std::size_t outSent = 0;
  HttpResponseReader reader;
  std::string error;
};

}  // namespace ludo
