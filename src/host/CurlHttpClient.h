#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "host/HttpClient.h"

namespace ludo {

// HttpClient on the libcurl multi interface: every transfer shares one multi handle that Poll()
// drives without waiting. TLS peer and host verification keep libcurl's defaults (on); only http
// and https URLs are accepted, so an address taken from a server answer cannot read local files.
class CurlHttpClient final : public HttpClient {
 public:
  // An answer larger than this fails with an error instead of being held in memory.
  static constexpr std::size_t DEFAULT_MAX_RESPONSE_BYTES = 16u * 1024u * 1024u;
  static constexpr long MAX_REDIRECTS = 5;

  explicit CurlHttpClient(std::size_t responseLimit = DEFAULT_MAX_RESPONSE_BYTES);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  RequestId PostJson(const std::string& url, std::string body, HttpHeaders headers, Micros timeout,
                     HttpCallback callback) override;
  RequestId PostForm(const std::string& url, FormFields fields, Micros timeout, HttpCallback callback) override;
  RequestId PostMultipart(const std::string& url, FormFields fields, std::vector<FilePart> files, Micros timeout,
                          HttpCallback callback) override;
  RequestId Get(const std::string& url, Micros timeout, HttpCallback callback) override;
  RequestId GetPicture(const std::string& url, std::string name, PictureCallback callback) override;
  void Cancel(RequestId id) override;
  void Poll() override;
  [[nodiscard]] std::size_t InFlight() const override { return transfers.size(); }

 private:
  struct Transfer;
  struct Finished {
    RequestId id;
    HttpResponse response;
  };

  std::unique_ptr<Transfer> Begin(const std::string& url, Micros timeout, bool followRedirects, HttpCallback callback);
  RequestId Launch(std::unique_ptr<Transfer> transfer);
  RequestId FailLater(std::unique_ptr<Transfer> transfer, std::string error);
  void CollectFinished();
  void DeliverFinished();
  HttpResponse ResponseOf(Transfer& transfer, int curlCode) const;
  void Detach(Transfer& transfer);

  void* multi = nullptr;  // CURLM*, kept opaque so that this header needs no curl include
  std::size_t maxResponseBytes;
  RequestId lastId = 0;
  std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers;
  std::deque<Finished> finished;
};

}  // namespace ludo
