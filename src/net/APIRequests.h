#pragma once

#include <functional>
#include <string>

#include "host/HttpClient.h"
#include "contracts/RequestType.h"
#include "runtime/Task.h"

namespace ludo {

// Receives the outcome of one request: either the answer text with an empty errorMessage (an
// answer arrived, whatever it says), or an empty serverResponse and the error text.
using ServerResponseHandler = std::function<void(RequestType requestType, const std::string& serverResponse,
                                                 bool isShowErrorMessage, const std::string& errorMessage)>;

// One request in flight in WebServices.
struct APIRequests {
  std::string pdata;  // the body, pure ASCII
  std::string url;
  bool isShowErrorMessage = false;
  RequestType requestCode = RequestType::Registration;
  TaskHandle requestMethod;  // the send task of the current attempt
  TaskHandle timerMethod;    // the time-out task of the current attempt
  // Sends made so far; starts at 1 when no retry is allowed, so that one send uses up the limit.
  int retryCount = 0;
  ServerResponseHandler callbackMethod;  // may be empty
  // The HTTP request of the current attempt, 0 when none is in flight.
  RequestId httpRequest = 0;
};

}  // namespace ludo
