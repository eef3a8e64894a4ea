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
// to the caller's handler, exactly once, on the main thread. Lives on a node of the persistent root.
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
  void SendRequest(RequestType requestCode, const std::string& requestData, bool isShowErrorMessage, bool isRetry,
                   ServerResponseHandler callbackMethod) override;
  // Seconds an attempt may take before it counts as timed out.
  [[nodiscard]] float GetAPIDelayTime(RequestType requestType) const;
  // Fetches a picture; the handler gets it (nullptr when there is no network or it could not be
  // fetched or decoded) and imageName. Without network the handler runs at once.
  void DownloadImage(const std::string& imageUrl, const std::string& imageName,
                     PictureCallback callBackMathod) override;
  [[nodiscard]] bool IsInternetAvailable() const override;

 private:
  void SendRequestToServer(const std::shared_ptr<APIRequests>& request);
  Task SendTask(std::shared_ptr<APIRequests> request);
  Task TimeOutTask(std::shared_ptr<APIRequests> request);
  // Ends the request and calls its handler; the last step of every path.
  void Finish(const std::shared_ptr<APIRequests>& request, const std::string& serverResponse,
              const std::string& errorMessage);

  HttpClient* http = nullptr;
  std::optional<ServerAddresses> addresses;
  NetworkReachability* network = nullptr;
  ServerSession* session = nullptr;  // absent in tests that need none
  float timeOutLimit = GameConstant::API_TIME_OUT_LIMIT;
  std::vector<std::shared_ptr<APIRequests>> requests;  // in flight
  std::vector<RequestId> downloads;                    // in flight
};

}  // namespace ludo
