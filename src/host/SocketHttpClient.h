#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/HttpClient.h"
#include "host/PolledClient.h"
#include "runtime/Clock.h"

namespace ludo {

class TlsContext;

// HttpClient on non-blocking sockets that Poll() drives, one connection a request, with OpenSSL
// for https: the peer's certificate and host name are checked, TLS 1.2 at least. Only http and
// https addresses are requested, so that an address taken from a server answer cannot read local
// files. GETs follow up to MAX_REDIRECTS redirects; the request's headers go along only to the same
// scheme, host and port. Host names are looked up on a thread, so nothing blocks the main thread.
//
// Built on what the program already loads rather than on libcurl, whose own dependencies (some
// thirty libraries: GnuTLS, Kerberos, LDAP, SSH...) cost about 5 MB of memory for the same requests.
class SocketHttpClient final : public HttpClient, public PolledClient {
 public:
  // An answer larger than this fails with an error instead of being held in memory.
  static constexpr std::size_t DEFAULT_MAX_RESPONSE_BYTES = 16u * 1024u * 1024u;
  static constexpr int MAX_REDIRECTS = 5;

  // `authorityFile`, when not empty, is the only set of trusted certificate authorities (a PEM
  // file) instead of the system's.
  explicit SocketHttpClient(std::size_t responseLimit = DEFAULT_MAX_RESPONSE_BYTES, std::string authorityFile = {});
  ~SocketHttpClient() override;
  SocketHttpClient(const SocketHttpClient&) = delete;
  SocketHttpClient& operator=(const SocketHttpClient&) = delete;

  RequestId PostJson(const std::string& url, std::string body, HttpHeaders headers, Micros timeout,
                     HttpCallback callback) override;
  RequestId PostForm(const std::string& url, FormFields fields, Micros timeout, HttpCallback callback) override;
  RequestId PostMultipart(const std::string& url, FormFields fields, std::vector<FilePart> files, Micros timeout,
                          HttpCallback callback) override;
  RequestId Get(const std::string& url, Micros timeout, HttpCallback callback) override;
  RequestId GetPicture(const std::string& url, std::string name, PictureCallback callback) override;
  void Cancel(RequestId id) override;
  void Poll() override;
  void AddWaitsTo(IoWait& wait) const override;
  [[nodiscard]] std::size_t InFlight() const override { return transfers.size(); }

 private:
  struct Transfer;
  struct Finished {
    RequestId id;
    HttpResponse response;
  };

  // A request whose answer may hold at most `maxBytes` (and never more than the client's limit);
  // it fails in the next Poll when `refusal` is not empty.
  RequestId Start(const std::string& url, std::string method, HttpHeaders headers, std::string body,
                  Micros timeout, bool followRedirects, HttpCallback callback, std::size_t maxBytes = SIZE_MAX,
                  std::string refusal = {});
  void Fail(Transfer& transfer, std::string error);
  void Connect(Transfer& transfer);
  void Advance(Transfer& transfer);
  bool FollowRedirect(Transfer& transfer);
  void DeliverFinished();
  [[nodiscard]] Micros Now() const { return clock.Now(); }

  std::size_t maxResponseBytes;
  std::string authorityFile;
  std::shared_ptr<TlsContext> tlsContext;  // made on the first https request
  std::string tlsError;
  RealClock clock;
  RequestId lastId = 0;
  std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers;
  std::vector<RequestId> waiting;  // made, not connected yet, in the order they were made
  std::deque<Finished> finished;
};

}  // namespace ludo
