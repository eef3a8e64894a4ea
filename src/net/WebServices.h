#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/RequestType.h"
#include "host/HttpClient.h"
#include "net/APIRequests.h"
#include "net/GameConstant.h"
#include "net/ServerAddresses.h"
#include "runtime/Behaviour.h"

namespace ludo {

class NetworkReachability;
class ServerSession;

// The REST pipeline: posts a JSON body to the address of a RequestType, waits for the answer with
// a time limit, retries once after a time-out when asked to, and hands the answer or an error text
// to the caller's handler, exactly once, on the main thread, unless the caller is gone by then. Lives
// on a node of the persistent root.
class WebServices final : public Behaviour, public RestPipeline {
 public:
  static inline WebServices* instance = nullptr;

  static constexpr float KYC_TIME_OUT_LIMIT = 200;
  static constexpr const char* SERVER_NOT_REACHABLE = "Server not reachable";
  static constexpr const char* NO_INTERNET = "Internet Connection not available.";
  // Settings key that replaces API_TIME_OUT_LIMIT, in milliseconds; tests use it to shorten waits.
  static constexpr const char* TIME_OUT_SETTING = "webServices.timeOutLimitMs";

  void Awake() override;
  void OnDestroy() override;

  // Starts one operation; requestData is a JSON text, at least "{}". With isRetry, an attempt that
  // times out is sent once more. The handler (which may be empty) gets isShowErrorMessage back so
  // that it knows whether to show an error.
  void SendRequest(LifeHandle owner, RequestType requestCode, const std::string& requestData, bool isShowErrorMessage,
                   bool isRetry, ServerResponseHandler callbackMethod) override;
  // Seconds an attempt may take before it counts as timed out.
  [[nodiscard]] float GetAPIDelayTime(RequestType requestType) const;
  // Fetches a picture; the handler gets it (nullptr when there is no network or it could not be
  // fetched or decoded) and imageName. Without network the handler runs at once.
  void DownloadImage(LifeHandle owner, const std::string& imageUrl, const std::string& imageName,
                     PictureCallback callBackMathod) override;
  void PostForm(LifeHandle owner, const std::string& url, FormFields fields, HttpCallback callback) override;
  void Get(LifeHandle owner, const std::string& url, Micros timeout, HttpCallback callback) override;
  [[nodiscard]] bool IsInternetAvailable() const override;
  // Requests, downloads and plain calls whose owner is still waiting for them.
  [[nodiscard]] std::size_t InFlight() const { return requests.size() + plainCalls.size(); }

 private:
  void SendRequestToServer(const std::shared_ptr<APIRequests>& request);
  Task SendTask(std::shared_ptr<APIRequests> request);
  Task TimeOutTask(std::shared_ptr<APIRequests> request);
  // Ends the request and calls its handler; the last step of every path.
  void Finish(const std::shared_ptr<APIRequests>& request, const std::string& serverResponse,
              const std::string& errorMessage);
  // A download or plain call: ends it and tells whether its owner is still there to hear of it.
  [[nodiscard]] bool Settle(RequestId id);
  // Cancels what is still in flight for owners that are gone, so their transfers stop early.
  void DropOrphans();
  void Track(RequestId id, LifeHandle owner);

  HttpClient* http = nullptr;
  std::optional<ServerAddresses> addresses;
  NetworkReachability* network = nullptr;
  ServerSession* session = nullptr;  // absent in tests that need none
  float timeOutLimit = GameConstant::API_TIME_OUT_LIMIT;
  std::vector<std::shared_ptr<APIRequests>> requests;  // in flight
  struct PlainCall {
    RequestId id = 0;
    LifeHandle owner;
  };
  std::vector<PlainCall> plainCalls;  // downloads, form posts and GETs in flight
};

}  // namespace ludo
