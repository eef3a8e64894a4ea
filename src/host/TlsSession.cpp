/*
 * Drives OpenSSL over two memory buffers instead of a socket: Receive fills `incoming`, OpenSSL
 * consumes it, and what it wants to send collects in `outgoing` until TakeOutgoing. Handshake is
 * repeated while it returns Pending, with bytes moved both ways between the calls; Write and Read
 * come after it. Check sorts what the OpenSSL calls return into Result values. A non-empty `error`
 * is final: Handshake, Write and Read then return Failed at once.
 */
#include "host/TlsSession.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <array>

#include "host/TlsContext.h"

namespace ludo {

TlsSession::TlsSession(std::shared_ptr<TlsContext> shared, const std::string& host, bool hostIsAddress)
    : context(std::move(shared)) {
  ERR_clear_error();
  ssl = SSL_new(context->Native());
  incoming = BIO_new(BIO_s_mem());
  outgoing = BIO_new(BIO_s_mem());
  if (ssl == nullptr || incoming == nullptr || outgoing == nullptr) {
    // Until SSL_set_bio the buffers belong to this object and are freed here; an ssl that was
    // created is left to the destructor. The null pointers turn Receive, ReceiveEnd and
    // TakeOutgoing into no-ops.
    BIO_free(incoming);
    BIO_free(outgoing);
    incoming = outgoing = nullptr;
    error = "TLS unavailable";
    return;
  }
  // An empty memory buffer means "nothing yet", not the end, until ReceiveEnd says so.
  BIO_set_mem_eof_return(incoming, -1);
  SSL_set_bio(ssl, incoming, outgoing);
  X509_VERIFY_PARAM* check = SSL_get0_param(ssl);
  X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  // A name goes into the certificate check and into the server name sent in the handshake; an
  // address is only checked, since that extension carries names.
  const bool named = hostIsAddress ? X509_VERIFY_PARAM_set1_ip_asc(check, host.c_str()) == 1
                                   : SSL_set1_host(ssl, host.c_str()) == 1 &&
                                         SSL_set_tlsext_host_name(ssl, host.c_str()) == 1;
  if (!named) error = "TLS cannot check the host " + host;
  SSL_set_connect_state(ssl);
}

TlsSession::~TlsSession() { SSL_free(ssl); }

// Must run straight after the OpenSSL call it judges, with the error queue cleared before that
// call, because SSL_get_error also looks at the thread's queue.
TlsSession::Result TlsSession::Check(int returned, const char* doing) {
  if (returned > 0) return Result::Done;
  switch (SSL_get_error(ssl, returned)) {
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE:
      return Result::Pending;
    case SSL_ERROR_ZERO_RETURN:
      return Result::Closed;
    default:
      break;
  }
  if (const long verified = SSL_get_verify_result(ssl); verified != X509_V_OK) {
    error = std::string("SSL certificate problem: ") + X509_verify_cert_error_string(verified);
  } else {
    std::array<char, 256> reason{};
    ERR_error_string_n(ERR_get_error(), reason.data(), reason.size());
    error = std::string(doing) + " failed: " + reason.data();
  }
  return Result::Failed;
}

TlsSession::Result TlsSession::Handshake() {
  if (!error.empty()) return Result::Failed;
  ERR_clear_error();
  const Result result = Check(SSL_do_handshake(ssl), "TLS handshake");
  if (result != Result::Closed) return result;
  error = "TLS handshake failed: the server closed the connection";
  return Result::Failed;
}

TlsSession::Result TlsSession::Write(std::string_view plaintext) {
  if (!error.empty()) return Result::Failed;
  while (!plaintext.empty()) {
    ERR_clear_error();
    // 16 KiB is the largest plaintext of one TLS record, and the cap keeps the length within int:
    // 40000 bytes go as 16384, 16384 and 7232.
    const int chunk = static_cast<int>(std::min<std::size_t>(plaintext.size(), 16 * 1024));
    const int written = SSL_write(ssl, plaintext.data(), chunk);
    // A memory buffer takes everything, so anything short of that is a failure.
    if (written <= 0) {
      // Check sets `error` only when it returns Failed, so the other outcomes need a text here to
      // mark the session as broken.
      if (Check(written, "TLS write") != Result::Failed) error = "TLS write failed";
      return Result::Failed;
    }
    plaintext.remove_prefix(static_cast<std::size_t>(written));
  }
  return Result::Done;
}

TlsSession::Result TlsSession::Read(std::string& plaintext) {
  if (!error.empty()) return Result::Failed;
  std::array<char, 16 * 1024> buffer{};
  for (;;) {
    ERR_clear_error();
    const int got = SSL_read(ssl, buffer.data(), static_cast<int>(buffer.size()));
    // The loop ends only when SSL_read gives nothing more, so Read returns Pending, Closed or
    // Failed but not Done. What was decrypted earlier in the call stays in `plaintext`.
    if (got <= 0) return Check(got, "TLS read");
    plaintext.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

void TlsSession::Receive(std::string_view ciphertext) {
  if (incoming != nullptr && !ciphertext.empty()) BIO_write(incoming, ciphertext.data(), static_cast<int>(ciphertext.size()));
}

void TlsSession::ReceiveEnd() {
  // From now on an empty buffer reads as end of file, which SSL_OP_IGNORE_UNEXPECTED_EOF in
  // TlsContext turns into an ordinary close.
  if (incoming != nullptr) BIO_set_mem_eof_return(incoming, 0);
}

// Empties the buffer, so the caller must send all it gets, in order.
std::string TlsSession::TakeOutgoing() {
  std::string out;
  if (outgoing == nullptr) return out;
  const auto pending = BIO_ctrl_pending(outgoing);
  out.resize(pending);
  if (pending > 0) out.resize(static_cast<std::size_t>(std::max(BIO_read(outgoing, out.data(), static_cast<int>(pending)), 0)));
  return out;
}

}  // namespace ludo
