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

namespace ludo {

class CurlLibrary;

// HttpClient on the libcurl multi interface: every transfer shares one multi handle that Poll()
// drives without waiting. TLS peer and host verification keep libcurl's defaults (on); only http
// and https URLs are accepted, so an address taken from a server answer cannot read local files.
//
// libcurl is opened by the first Poll() that has a request to start, not when the program starts
// (see CurlLibrary); requests made before that wait for it. When the library cannot be opened,
// every request fails with an error that says why.
class CurlHttpClient final : public HttpClient, public PolledClient {
 public:
  // An answer larger than this fails with an error instead of being held in memory.
  static constexpr std::size_t DEFAULT_MAX_RESPONSE_BYTES = 16u * 1024u * 1024u;
  static constexpr long MAX_REDIRECTS = 5;
  static constexpr const char* DEFAULT_LIBRARY_FILE = "libcurl.so.4";

  explicit CurlHttpClient(std::size_t responseLimit = DEFAULT_MAX_RESPONSE_BYTES,
                          std::string libraryFile = DEFAULT_LIBRARY_FILE);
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
  void AddWaitsTo(IoWait& wait) const override;
  [[nodiscard]] std::size_t InFlight() const override { return transfers.size(); }

 private:
  struct Transfer;
  struct Finished {
    RequestId id;
    HttpResponse response;
  };

  std::unique_ptr<Transfer> Begin(const std::string& url, Micros timeout, bool followRedirects, HttpCallback callback);
  RequestId Queue(std::unique_ptr<Transfer> transfer);
  RequestId StartGet(const std::string& url, Micros timeout, HttpHeaders headers, HttpCallback callback,
                     std::size_t maxBytes = SIZE_MAX);
  RequestId FailLater(std::unique_ptr<Transfer> transfer, std::string error);
  void Fail(Transfer& transfer, std::string error);
  void StartWaiting();
  void Start(Transfer& transfer);
  void CollectFinished();
  void DeliverFinished();
  HttpResponse ResponseOf(Transfer& transfer, int curlCode) const;
  void Detach(Transfer& transfer);

  std::string libraryFile;
  const CurlLibrary* curl = nullptr;  // opened by the first Poll with work; lives as long as the process
  void* multi = nullptr;              // CURLM*, kept opaque so that this header needs no curl include
  std::size_t maxResponseBytes;
  RequestId lastId = 0;
  std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers;
  std::vector<RequestId> waiting;  // made, not yet handed to libcurl, in the order they were made
  std::deque<Finished> finished;
};

}  // namespace ludo
