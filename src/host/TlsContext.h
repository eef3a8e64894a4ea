#pragma once

#include <memory>
#include <string>

struct ssl_ctx_st;

namespace ludo {

// OpenSSL's client settings shared by every TLS connection of an HTTP client: TLS 1.2 at least,
// the peer's certificate checked against the trusted authorities. Made on the first https request,
// so that a program speaking only plain HTTP never initialises OpenSSL's TLS tables.
class TlsContext {
 public:
  // Trusts the system's authorities, or only those in `authorityFile` when it is not empty.
  // nullptr with the reason in `error` when OpenSSL or the authorities could not be set up.
  [[nodiscard]] static std::shared_ptr<TlsContext> Make(const std::string& authorityFile, std::string& error);
  ~TlsContext();
  TlsContext(const TlsContext&) = delete;
  TlsContext& operator=(const TlsContext&) = delete;

  [[nodiscard]] ssl_ctx_st* Native() const { return context; }

 private:
  explicit TlsContext(ssl_ctx_st* made) : context(made) {}
  ssl_ctx_st* context;
};

}  // namespace ludo
