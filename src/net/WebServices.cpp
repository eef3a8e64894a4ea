/*
 * Runs two kinds of HTTP calls and keeps a list of each. A typed request goes from SendRequest
 * through SendRequestToServer to SendTask, which races a TimeOutTask: an answer stops the timer
 * and leads to Finish, while a time-out takes the attempt down and goes back to
 * SendRequestToServer. Pictures, form posts and GETs have no retry here; Track lists them and
 * Settle takes them out when their answer comes. Awake has to run first, since it fetches the
 * client and builds the addresses.
 */
#include "net/WebServices.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "host/AppConfig.h"
#include "host/NetworkReachability.h"
#include "host/ServerSession.h"
#include "net/JsonText.h"
#include "runtime/World.h"

namespace ludo {

namespace {

constexpr std::size_t LOGGED_ANSWER_CHARS = 120;

// Answers that may carry identity documents, bank accounts, OTPs or passwords are logged by size
// only.
bool AnswerIsPrivate(RequestType type) {
  switch (type) {
    case RequestType::GetKycDetails:
    case RequestType::SetKycDetails:
    case RequestType::Registration:
    case RequestType::OtpVerification:
    case RequestType::ResendOtp:
    case RequestType::ForgotPassword:
    case RequestType::ChangePassword:
      return true;
    // A type that is not listed above has the start of its answer logged, so a new type with
    // private data belongs in the list.
    default:
      return false;
  }
}

// The start of an answer on one line, cut at a character boundary.
std::string Shortened(const std::string& body) {
  // UTF-8 continuation bytes look like 10xxxxxx, so the loop steps back while the first byte left
  // out is one. With a two-byte character at 119 and 120, end goes from 120 to 119 and the whole
  // character is left out.
  std::size_t end = std::min(body.size(), LOGGED_ANSWER_CHARS);
  while (end > 0 && end < body.size() && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) --end;
  std::string excerpt = body.substr(0, end);
  std::replace_if(excerpt.begin(), excerpt.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  if (end < body.size()) excerpt += "... (" + std::to_string(body.size()) + " bytes)";
  return excerpt;
}

void LogAnswer(RequestType type, const HttpResponse& response) {
  const std::string_view name = RequestTypeName(type);
  if (!response.Ok()) {
    spdlog::info("Response Found requestCode = {} error: {}", name, response.error);
  } else if (AnswerIsPrivate(type) || response.body.find(ServerSession::ANSWER_MEMBER) != std::string::npos) {
    spdlog::info("Response Found requestCode = {} (HTTP {}, {} bytes)", name, response.status, response.body.size());
  } else {
    spdlog::info("Response Found requestCode = {} {}", name, Shortened(response.body));
  }
}

}  // namespace

void WebServices::Awake() {
  instance = this;
  ServiceRegistry& services = Services();
  http = &services.Get<HttpClient>();
  network = &services.Get<NetworkReachability>();
  // May be null, unlike the services above, so each use of the session checks it first.
  session = services.Find<ServerSession>();
  // The session's header goes with every request of the app, the screens' own posts included.
  if (session) http->SetHeaderSource([session = session](const std::string& url) { return session->HeadersFor(url); });
  const AppConfig& config = services.Get<AppConfig>();
  addresses.emplace(config);
  services.Provide<RestPipeline>(*this);
  // The setting is in milliseconds, the limit in seconds: 1500 becomes 1.5. Zero or less keeps
  // API_TIME_OUT_LIMIT.
  const int limitMs = config.GetInt(TIME_OUT_SETTING, 0);
  if (limitMs > 0) timeOutLimit = static_cast<float>(limitMs) / 1000.0f;
}

void WebServices::OnDestroy() {
  // The tasks end with this behaviour; their HTTP requests must not outlive it either.
  for (const auto& request : requests)
    if (request->httpRequest != 0) http->Cancel(request->httpRequest);
  for (const PlainCall& call : plainCalls) http->Cancel(call.id);
  requests.clear();
  plainCalls.clear();
  if (session) http->SetHeaderSource(nullptr);
  Services().Withdraw<RestPipeline>(*this);
  if (instance == this) instance = nullptr;
}

void WebServices::SendRequest(LifeHandle owner, RequestType requestCode, const std::string& requestData,
                              bool isShowErrorMessage, bool isRetry, ServerResponseHandler callbackMethod) {
  if (!owner.Alive()) {
    spdlog::error("{} not sent: it belongs to nobody", RequestTypeName(requestCode));
    return;
  }
  // Sweeps plain calls only; a typed request notices a lost owner itself, in SendTask or before
  // its next attempt.
  DropOrphans();
  auto request = std::make_shared<APIRequests>();
  request->owner = std::move(owner);
  request->pdata = EscapeNonAscii(requestData);
  request->url = IndexOf(requestCode) < REQUEST_TYPE_COUNT ? addresses->GAME_URLS()[IndexOf(requestCode)] : "";
  request->isShowErrorMessage = isShowErrorMessage;
  request->requestCode = requestCode;
  // The count is compared with API_RETRY_LIMIT before each attempt, so a request without retry
  // starts one ahead. With a limit of 2 it goes out once, and one that starts at 0 goes out twice.
  request->retryCount = isRetry ? 0 : 1;
  request->callbackMethod = std::move(callbackMethod);
  // Taken once, not per attempt: KeepFrom gets the generation from when the request was made, even
  // if a retry brings the answer.
  if (session) request->sessionGeneration = session->Generation();
  spdlog::info("Calling API sending data requestCode = {} {}", RequestTypeName(requestCode), request->url);
  // Listed before it is sent, because sending can fail at once and Finish then removes it; the
  // other order would leave a finished request in the list.
  requests.push_back(request);
  SendRequestToServer(request);
}

float WebServices::GetAPIDelayTime(RequestType requestType) const {
  const bool kyc = requestType == RequestType::GetKycDetails || requestType == RequestType::SetKycDetails;
  return kyc ? KYC_TIME_OUT_LIMIT : timeOutLimit;
}

bool WebServices::IsInternetAvailable() const { return network->IsReachable(); }

void WebServices::SendRequestToServer(const std::shared_ptr<APIRequests>& request) {
  if (!request->owner.Alive()) {
    std::erase(requests, request);
    return;
  }
  if (request->retryCount < GameConstant::API_RETRY_LIMIT) {
    ++request->retryCount;
    request->requestMethod = StartTask(SendTask(request));
    // A task cannot start while this behaviour is inactive; the caller still hears of it.
    if (!request->requestMethod.Valid()) Finish(request, "", SERVER_NOT_REACHABLE);
    return;
  }
  spdlog::info("API retry count exceeded api code = {}", RequestTypeName(request->requestCode));
  if (!request->callbackMethod) spdlog::info("Call back method is null ");
  Finish(request, "", SERVER_NOT_REACHABLE);
}

// The record is taken by value so that the coroutine frame shares ownership of it; a reference
// could dangle once the task is suspended.
Task WebServices::SendTask(std::shared_ptr<APIRequests> request) {
  // Without network nothing is posted and no timer starts, so the request ends after the delay
  // without using its retry.
  if (!network->IsReachable()) {
    co_await WaitForSeconds(GameConstant::NETWORK_CHECK_DELAY);
    Finish(request, "", NO_INTERNET);
    co_return;
  }
  request->timerMethod = StartTask(TimeOutTask(request));
  // The answer lands here; when the attempt times out, the request is cancelled and this task
  // destroyed, so a late answer reaches nobody.
  auto answer = std::make_shared<std::optional<HttpResponse>>();
  request->httpRequest =
      http->PostJson(request->url, request->pdata, HttpHeaders{{"Content-Type", "application/json"}}, 0,
                     [answer](const HttpResponse& response) { *answer = response; });
  // A named awaitable: GCC 12 destroys a temporary one with a lambda inside twice.
  WaitUntil answered{[answer, owner = request->owner] { return answer->has_value() || !owner.Alive(); }};
  // Resumes on an answer or on the loss of the owner. If both have happened, the answer is still
  // logged and kept, and Finish withholds the handler call.
  co_await answered;
  // A timer left running would later send a finished request again.
  StopTask(request->timerMethod);
  if (!answer->has_value()) {
    // The one who asked is gone: the transfer stops here and nobody hears of it.
    http->Cancel(request->httpRequest);
    std::erase(requests, request);
    co_return;
  }
  request->httpRequest = 0;
  const HttpResponse& response = **answer;
  LogAnswer(request->requestCode, response);
  if (response.Ok()) {
    // Comes before Finish so that a request started by the handler is sent after KeepFrom has run.
    if (session) session->KeepFrom(response.body, request->sessionGeneration);
    Finish(request, response.body, "");
  } else {
    // The transport's own wording ("Failed to connect to 127.0.0.1 port 3001 ...") went to the
    // log above; players are told in the pipeline's words.
    Finish(request, "", SERVER_NOT_REACHABLE);
  }
}

Task WebServices::TimeOutTask(std::shared_ptr<APIRequests> request) {
  co_await WaitForSeconds(GetAPIDelayTime(request->requestCode));
  // The old attempt is taken down completely before the next one, which overwrites requestMethod,
  // timerMethod and httpRequest; after that, nothing could stop the old task or transfer.
  StopTask(request->requestMethod);
  if (request->httpRequest != 0) http->Cancel(request->httpRequest);
  request->httpRequest = 0;
  spdlog::info("API time out requestCode = {} after send {}", RequestTypeName(request->requestCode),
               request->retryCount);
  SendRequestToServer(request);
}

void WebServices::Finish(const std::shared_ptr<APIRequests>& request, const std::string& serverResponse,
                         const std::string& errorMessage) {
  std::erase(requests, request);
  // The handler may start other requests; the record stays alive through the shared pointer.
  if (request->callbackMethod && request->owner.Alive())
    request->callbackMethod(request->requestCode, serverResponse, request->isShowErrorMessage, errorMessage);
}

void WebServices::DownloadImage(LifeHandle owner, const std::string& imageUrl, const std::string& imageName,
                                PictureCallback callBackMathod) {
  if (!IsInternetAvailable()) {
    if (callBackMathod && owner.Alive()) callBackMathod(nullptr, imageName);
    return;
  }
  DropOrphans();
  spdlog::info("download profile image {}", imageUrl);
  // The callback is built before the client returns the id, so it reads the id through this shared
  // cell. It has to run after Track below, since Settle knows only listed ids.
  auto id = std::make_shared<RequestId>(0);
  *id = http->GetPicture(imageUrl, imageName,
                         [this, id, callBackMathod = std::move(callBackMathod)](PicturePtr picture,
                                                                                const std::string& name) {
                           if (Settle(*id) && callBackMathod) callBackMathod(std::move(picture), name);
                         });
  Track(*id, std::move(owner));
}

void WebServices::PostForm(LifeHandle owner, const std::string& url, FormFields fields, HttpCallback callback) {
  DropOrphans();
  auto id = std::make_shared<RequestId>(0);
  *id = http->PostForm(url, std::move(fields), 0, [this, id, callback = std::move(callback)](const HttpResponse& response) {
    if (Settle(*id) && callback) callback(response);
  });
  Track(*id, std::move(owner));
}

void WebServices::Get(LifeHandle owner, const std::string& url, Micros timeout, HttpCallback callback) {
  DropOrphans();
  auto id = std::make_shared<RequestId>(0);
  *id = http->Get(url, timeout, [this, id, callback = std::move(callback)](const HttpResponse& response) {
    if (Settle(*id) && callback) callback(response);
  });
  Track(*id, std::move(owner));
}

void WebServices::Track(RequestId id, LifeHandle owner) { plainCalls.push_back({id, std::move(owner)}); }

// An id that is not listed gives false, so a call already settled or dropped cannot reach its
// callback again.
bool WebServices::Settle(RequestId id) {
  const auto it = std::find_if(plainCalls.begin(), plainCalls.end(), [id](const PlainCall& c) { return c.id == id; });
  if (it == plainCalls.end()) return false;
  const bool heard = it->owner.Alive();
  plainCalls.erase(it);
  return heard;
}

// Runs when a new call starts, not on a timer. Until then an orphaned transfer may go on, and if
// it completes, Settle keeps its answer from the callback.
void WebServices::DropOrphans() {
  std::erase_if(plainCalls, [this](const PlainCall& call) {
    if (call.owner.Alive()) return false;
    http->Cancel(call.id);
    return true;
  });
}

}  // namespace ludo
