/*
 * Runs HTTP requests over connections that Poll() moves forward, and keeps callbacks out of the
 * call that starts a request. Start() files a transfer under a new id, then either queues it in
 * `waiting` or, when it is refused, puts a failed answer in `finished`. Poll() connects what
 * waits, advances the open connections, fails what has run out of time and hands out the finished
 * answers. A transfer stays in `transfers` until its answer is handed out or it is cancelled.
 */
#include "host/SocketHttpClient.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>

#include "host/HttpConnection.h"
#include "host/HttpForms.h"
#include "host/HttpUrl.h"
#include "host/PictureDecoder.h"
#include "host/TlsContext.h"

namespace ludo {

namespace {

// A line break in a header would let the value start a header (or a request) of its own.
bool IsSafeHeaderText(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool IsSafeHeader(const std::pair<std::string, std::string>& header) {
  // A colon in the name would end it early and turn the rest into part of the value.
  return !header.first.empty() && header.first.find(':') == std::string::npos && IsSafeHeaderText(header.first) &&
         IsSafeHeaderText(header.second);
}

bool AreSafeHeaders(const HttpHeaders& headers) { return std::all_of(headers.begin(), headers.end(), IsSafeHeader); }

bool SameName(std::string_view a, std::string_view b) {
  // Header names ignore case. The characters are taken as unsigned because std::tolower is
  // undefined for negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool Names(const HttpHeaders& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [name](const auto& h) { return SameName(h.first, name); });
}

// The framing of the message is ours to state; a caller's copy would contradict it.
bool IsFramingHeader(std::string_view name) {
  return SameName(name, "Host") || SameName(name, "Content-Length") || SameName(name, "Transfer-Encoding") ||
         SameName(name, "Connection");
}

// 300 and 304 are not followed; they reach the callback like other answers.
bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

}  // namespace

struct SocketHttpClient::Transfer {
  RequestId id = 0;
  HttpCallback callback;
  std::string method;
  HttpUrl url;
  HttpHeaders headers;
  std::string body;
  bool followRedirects = false;
  int redirects = 0;
  // Set once in Start() and kept across redirects, so the timeout covers the whole chain, not each
  // hop.
  Micros started = 0;
  // In microseconds; 0 means no time limit.
  Micros timeout = 0;
  std::size_t maxBytes = 0;
  std::unique_ptr<HttpConnection> connection;

  // Built anew for each connection, so after a redirect it uses the new target and whatever
  // headers are left.
  [[nodiscard]] std::string RequestText() const {
    std::string text = method + " " + url.target + " HTTP/1.1\r\nHost: " + url.HostHeader() + "\r\n";
    if (!Names(headers, "Accept")) text += "Accept: */*\r\n";
    // One request a connection: the server closes once it has answered.
    text += "Connection: close\r\n";
    // Sent for an empty body too, as "Content-Length: 0", so the server does not wait for more.
    if (method != "GET") text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    for (const auto& [name, value] : headers)
      if (!IsFramingHeader(name)) text += name + ": " + value + "\r\n";
    return text + "\r\n" + body;
  }
};

SocketHttpClient::SocketHttpClient(std::size_t responseLimit, std::string authorities)
    : maxResponseBytes(responseLimit), authorityFile(std::move(authorities)) {}

SocketHttpClient::~SocketHttpClient() = default;

// Returns an id even for a refused request: the failure reaches the callback at the next Poll(),
// when the caller already knows the id.
RequestId SocketHttpClient::Start(const std::string& address, std::string method, HttpHeaders headers,
                                  std::string body, Micros timeout, bool followRedirects, HttpCallback callback,
                                  std::size_t maxBytes, std::string refusal) {
  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.id = ++lastId;
  t.callback = std::move(callback);
  t.method = std::move(method);
  t.headers = std::move(headers);
  t.body = std::move(body);
  t.followRedirects = followRedirects;
  t.started = Now();
  t.timeout = timeout;
  t.maxBytes = std::min(maxBytes, maxResponseBytes);
  // Filed before a check can fail, since DeliverFinished() drops answers whose id it does not
  // find. `t` stays valid because only the pointer moves into the map.
  transfers.emplace(t.id, std::move(transfer));
  std::string error;
  // Checked before the address is parsed, so the caller's own reason is the one reported.
  if (!refusal.empty()) {
    Fail(t, std::move(refusal));
  } else if (!AreSafeHeaders(t.headers)) {
    Fail(t, "Invalid HTTP header");
  } else if (std::optional<HttpUrl> url = HttpUrl::Parse(address, error)) {
    t.url = std::move(*url);
    waiting.push_back(t.id);
  } else {
    Fail(t, error);
  }
  return t.id;
}

RequestId SocketHttpClient::PostJson(const std::string& url, std::string body, HttpHeaders headers, Micros timeout,
                                     HttpCallback callback) {
  for (auto& header : SourcedHeaders(url)) headers.push_back(std::move(header));
  // Redirects are not followed for a POST, so a 302 is handed to the callback as the answer.
  return Start(url, "POST", std::move(headers), std::move(body), timeout, false, std::move(callback));
}

RequestId SocketHttpClient::PostForm(const std::string& url, FormFields fields, Micros timeout, HttpCallback callback) {
  HttpHeaders headers{{"Content-Type", "application/x-www-form-urlencoded"}};
  for (auto& header : SourcedHeaders(url)) headers.push_back(std::move(header));
  return Start(url, "POST", std::move(headers), HttpForms::UrlEncoded(fields), timeout, false, std::move(callback));
}

RequestId SocketHttpClient::PostMultipart(const std::string& url, FormFields fields, std::vector<FilePart> files,
                                          Micros timeout, HttpCallback callback) {
  // The content types end up inside the body, where the header check in Start() does not see them.
  // A bad one still goes through Start(), so it is reported like other failures.
  if (!std::all_of(files.begin(), files.end(), [](const FilePart& f) { return IsSafeHeaderText(f.contentType); }))
    return Start(url, "POST", {}, "", timeout, false, std::move(callback), SIZE_MAX,
                 "Invalid content type of a file part");
  HttpForms::Multipart form = HttpForms::MultipartBody(fields, files);
  HttpHeaders headers{{"Content-Type", std::move(form.contentType)}};
  for (auto& header : SourcedHeaders(url)) headers.push_back(std::move(header));
  return Start(url, "POST", std::move(headers), std::move(form.body), timeout, false, std::move(callback));
}

RequestId SocketHttpClient::Get(const std::string& url, Micros timeout, HttpCallback callback) {
  return Start(url, "GET", SourcedHeaders(url), "", timeout, true, std::move(callback));
}

// Pictures may come from any host, so they carry none of the app's headers. A picture larger
// than the decoder takes is stopped as it arrives rather than held whole.
RequestId SocketHttpClient::GetPicture(const std::string& url, std::string name, PictureCallback callback) {
  return Start(
      url, "GET", {}, "", 0, true,
      [name = std::move(name), callback = std::move(callback)](const HttpResponse& response) {
        // A failed request and an undecodable picture look the same to the callback: nullptr with
        // the name.
        PicturePtr picture = response.Ok() ? PictureDecoder::DecodeDownload(response.body, name) : nullptr;
        if (callback) callback(std::move(picture), name);
      },
      PictureDecoder::MAX_BYTES);
}

// No callback follows. An answer already in `finished` may stay there, as DeliverFinished() skips
// ids that are gone.
void SocketHttpClient::Cancel(RequestId id) {
  transfers.erase(id);
  std::erase(waiting, id);
}

// Only queues the failure, with status 0, and leaves the transfer in the map, so Poll() can call
// it while iterating. `error` is taken by value because its source may belong to the connection
// dropped here.
void SocketHttpClient::Fail(Transfer& transfer, std::string error) {
  transfer.connection.reset();
  finished.push_back({transfer.id, HttpResponse{0, "", std::move(error)}});
}

void SocketHttpClient::Connect(Transfer& transfer) {
  if (transfer.url.tls && !tlsContext) {
    // Made at the first https request and shared by later ones. Once an error is stored it is not
    // tried again, and later https requests fail with the same text.
    if (tlsError.empty()) tlsContext = TlsContext::Make(authorityFile, tlsError);
    if (!tlsContext) return Fail(transfer, tlsError);
  }
  transfer.connection = std::make_unique<HttpConnection>(transfer.url, transfer.RequestText(), transfer.maxBytes,
                                                         transfer.url.tls ? tlsContext : nullptr);
  // A GET's body is empty and a POST is never sent again, so the request text is all that is needed.
  std::string().swap(transfer.body);
}

void SocketHttpClient::Poll() {
  std::vector<RequestId> starting;
  // Taken out first, so that `waiting` is empty again before connecting starts.
  starting.swap(waiting);
  for (RequestId id : starting)
    if (auto it = transfers.find(id); it != transfers.end()) Connect(*it->second);
  const Micros now = Now();
  for (auto& [id, transfer] : transfers) {
    if (!transfer->connection) continue;
    Advance(*transfer);
    // Tested after the step, so an answer completed in this poll wins over a timeout that has also
    // passed.
    if (transfer->connection && transfer->timeout > 0 && now - transfer->started >= transfer->timeout)
      Fail(*transfer, "Operation timed out after " + std::to_string((now - transfer->started) / 1000) + " milliseconds");
  }
  DeliverFinished();
}

void SocketHttpClient::Advance(Transfer& transfer) {
  HttpConnection& connection = *transfer.connection;
  connection.Step();
  if (!connection.Finished()) return;
  if (!connection.Error().empty()) return Fail(transfer, connection.Error());
  HttpResponseReader& answer = connection.Answer();
  // A redirect without a Location has nowhere to go and is delivered as an ordinary answer.
  if (transfer.followRedirects && IsRedirect(answer.Status()) && !answer.Location().empty()) {
    // Connect() replaces the connection that `connection` and `answer` refer to, so neither may be
    // used afterwards.
    if (FollowRedirect(transfer)) Connect(transfer);
    return;
  }
  HttpResponse response{answer.Status(), std::move(answer.Body()), ""};
  // The body is kept beside the error text, so a caller can still read what the server said.
  if (response.status >= 400) response.error = answer.StatusLine();
  transfer.connection.reset();
  finished.push_back({transfer.id, std::move(response)});
}

// Points the transfer at the redirect's target; false (and failed) when it may not go there.
bool SocketHttpClient::FollowRedirect(Transfer& transfer) {
  if (++transfer.redirects > MAX_REDIRECTS) {
    Fail(transfer, "Maximum (" + std::to_string(MAX_REDIRECTS) + ") redirects followed");
    return false;
  }
  std::string error;
  // Location may be relative, so it is resolved against the current URL, which therefore must not
  // be replaced before this.
  std::optional<HttpUrl> next = transfer.url.Resolve(transfer.connection->Answer().Location(), error);
  if (!next) {
    Fail(transfer, error);
    return false;
  }
  // Whatever the headers carry (a session token) belongs to the origin they were made for.
  if (!next->SameOrigin(transfer.url)) transfer.headers.clear();
  transfer.url = std::move(*next);
  return true;
}

void SocketHttpClient::DeliverFinished() {
  // Only what had finished before this pass: a callback that keeps starting requests which fail at
  // once must not keep this loop running forever.
  for (std::size_t pending = finished.size(); pending > 0 && !finished.empty(); --pending) {
    Finished done = std::move(finished.front());
    finished.pop_front();
    auto it = transfers.find(done.id);
    if (it == transfers.end()) continue;  // cancelled after it finished
    // The callback is moved out and the transfer erased before the call, because the callback may
    // start or cancel requests and so change the map.
    HttpCallback callback = std::move(it->second->callback);
    transfers.erase(it);
    if (callback) callback(done.response);
  }
}

void SocketHttpClient::AddWaitsTo(IoWait& wait) const {
  // Answers to hand out and requests not yet started need the next poll, not a descriptor.
  if (!finished.empty() || !waiting.empty()) return wait.Within(0);
  const Micros now = Now();
  for (const auto& [id, transfer] : transfers) {
    if (!transfer->connection) continue;
    transfer->connection->AddWaitsTo(wait);
    // The time left, so the loop wakes for the timeout even if the server stays silent: 15 s
    // allowed and 3 s gone gives 12 s. An overdue one counts as 0 in Within().
    if (transfer->timeout > 0) wait.Within(transfer->started + transfer->timeout - now);
  }
}

}  // namespace ludo
