#pragma once

#include <functional>
#include <string>

#include "contracts/RequestType.h"
#include "host/HttpClient.h"
#include "runtime/Lifetime.h"

namespace ludo {

// Receives the outcome of one request: either the answer text with an empty errorMessage (an
// answer arrived, whatever it says), or an empty serverResponse and the error text.
using ServerResponseHandler = std::function<void(RequestType requestType, const std::string& serverResponse,
                                                 bool isShowErrorMessage, const std::string& errorMessage)>;

// The REST pipeline as the screens use it; the pipeline provides itself under this type in the
// world's services for the whole run.
//
// Every request belongs to an owner, the Life() of the behaviour (or node) that asked: once the
// owner is gone its handler is never called, a request still waiting is dropped at its next step
// and nothing is sent again for it. An answer that a longer-lived part keeps (the user's picture,
// the social links) is owned by that part, e.g. the game state.
class RestPipeline {
 public:
  virtual ~RestPipeline() = default;
  // Starts one operation; requestData is a JSON text, at least "{}". With isRetry, an attempt that
  // times out is sent once more. The handler (which may be empty) gets the answer or an error
  // text, exactly once, on the main thread, while the owner lives.
  virtual void SendRequest(LifeHandle owner, RequestType requestCode, const std::string& requestData,
                           bool isShowErrorMessage, bool isRetry, ServerResponseHandler callbackMethod) = 0;
  // Fetches a picture; the handler gets it (nullptr when there is no network or it could not be
  // fetched or decoded) and imageName. Without network the handler runs at once.
  virtual void DownloadImage(LifeHandle owner, const std::string& imageUrl, const std::string& imageName,
                             PictureCallback callBackMathod) = 0;
  // The few posts and GETs that screens address themselves, outside the operation catalogue: no
  // retry and no time limit beyond the given one (0: none), answered as the HTTP layer reports.
  virtual void PostForm(LifeHandle owner, const std::string& url, FormFields fields, HttpCallback callback) = 0;
  virtual void Get(LifeHandle owner, const std::string& url, Micros timeout, HttpCallback callback) = 0;
  [[nodiscard]] virtual bool IsInternetAvailable() const = 0;
};

}  // namespace ludo
