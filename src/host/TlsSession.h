#pragma once

#include <memory>
#include <string>
#include <string_view>

struct ssl_st;
struct bio_st;

namespace ludo {

class TlsContext;

// One TLS client connection that never touches the socket itself: the caller hands in what
// arrived (Receive) and sends what TakeOutgoing gives, so the socket stays non-blocking, polled
// by the main loop, and written without SIGPIPE. The server's certificate must be valid for the
// host: its name (also sent for name-based hosting) or its address.
class TlsSession {
 public:
  enum class Result { Done, Pending, Closed, Failed };

  TlsSession(std::shared_ptr<TlsContext> context, const std::string& host, bool hostIsAddress);
  ~TlsSession();
  TlsSession(const TlsSession&) = delete;
  TlsSession& operator=(const TlsSession&) = delete;

  Result Handshake();
  // Encrypts the plaintext; all of it is taken unless the session failed.
  Result Write(std::string_view plaintext);
  // Appends what could be decrypted; Closed once the server ended the session.
  Result Read(std::string& plaintext);

  void Receive(std::string_view ciphertext);
  // The connection ended: what is still buffered is read, then Read reports Closed.
  void ReceiveEnd();
  [[nodiscard]] std::string TakeOutgoing();
  [[nodiscard]] const std::string& Error() const { return error; }

 private:
  Result Check(int returned, const char* doing);

  std::shared_ptr<TlsContext> context;
  ssl_st* ssl = nullptr;
  bio_st* incoming = nullptr;  // owned by ssl
  bio_st* outgoing = nullptr;  // owned by ssl
  std::string error;
};

}  // namespace ludo
