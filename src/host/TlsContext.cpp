/*
 * Builds the OpenSSL client settings and hands them out only after the authorities have loaded.
 */
#include "host/TlsContext.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace ludo {

std::shared_ptr<TlsContext> TlsContext::Make(const std::string& authorityFile, std::string& error) {
  ERR_clear_error();
  SSL_CTX* made = SSL_CTX_new(TLS_client_method());
  if (made == nullptr) {
    error = "TLS unavailable";
    return nullptr;
  }
  // Ownership passes to the shared pointer at once, so the early return below frees the SSL_CTX
  // through the destructor.
  std::shared_ptr<TlsContext> context(new TlsContext(made));
  SSL_CTX_set_min_proto_version(made, TLS1_2_VERSION);
  // With this mode a failed certificate check aborts the handshake, and TlsSession::Check turns
  // that into a certificate error text.
  SSL_CTX_set_verify(made, SSL_VERIFY_PEER, nullptr);
  // Servers often close without a TLS goodbye; the HTTP framing tells a cut-short answer.
  SSL_CTX_set_options(made, SSL_OP_IGNORE_UNEXPECTED_EOF);
  const bool trusted = authorityFile.empty()
                           ? SSL_CTX_set_default_verify_paths(made) == 1
                           : SSL_CTX_load_verify_locations(made, authorityFile.c_str(), nullptr) == 1;
  if (!trusted) {
    error = "The trusted certificate authorities could not be loaded";
    return nullptr;
  }
  return context;
}

TlsContext::~TlsContext() { SSL_CTX_free(context); }

}  // namespace ludo
