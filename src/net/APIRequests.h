#pragma once

#include <cstdint>
#include <string>

#include "contracts/RequestType.h"
#include "contracts/RestPipeline.h"
#include "host/HttpClient.h"
#include "runtime/Lifetime.h"
#include "runtime/Task.h"

namespace ludo {

// One request in flight in WebServices.
struct APIRequests {
  std::string pdata;  // the body, pure ASCII
  std::string url;
  bool isShowErrorMessage = false;
  RequestType requestCode = RequestType::Registration;
  // Who asked; once it is gone the request ends without calling the handler.
  LifeHandle owner;
  TaskHandle requestMethod;  // the send task of the current attempt
  TaskHandle timerMethod;    // the time-out task of the current attempt
  // Sends made so far; starts at 1 when no retry is allowed, so that one send uses up the limit.
  int retryCount = 0;
  ServerResponseHandler callbackMethod;  // may be empty
  // The HTTP request of the current attempt, 0 when none is in flight.
  RequestId httpRequest = 0;
  // ServerSession::Generation() when the request was made: a sign-out since voids its token.
  std::uint64_t sessionGeneration = 0;
};

}  // namespace ludo
