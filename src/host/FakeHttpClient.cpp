/*
 * Plays the part of a network without one: requests are recorded and their answers come from the
 * calling code. Every request method ends in Record(), which stores the callback by id and, when a
 * program matches the URL, schedules its answer at once; otherwise the request stays Pending until
 * Respond(), RespondPicture() or Fail() is called. Schedule() queues an answer with a due time,
 * and callbacks run only from Poll(), once the clock has reached it. A request goes from Pending
 * to Answered to Delivered, or to Cancelled, and stays in the list afterwards.
 */
#include "host/FakeHttpClient.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "host/PictureDecoder.h"

namespace ludo {

namespace {

std::string_view PathOf(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) {
    const std::size_t slash = url.find('/', scheme + 3);
    url = slash == std::string_view::npos ? std::string_view("/") : url.substr(slash);
  }
  return url.substr(0, url.find_first_of("?#"));
}

// A target is either the full URL, query included, or just the path, which then matches on any
// host.
bool Matches(const std::string& target, const std::string& url) { return target == url || target == PathOf(url); }

HttpResponse StatusResponse(int status, std::string body) {
  return HttpResponse{status, std::move(body), status >= 400 ? FakeHttpClient::StatusError(status) : ""};
}

}  // namespace

// A status outside the table gets no reason: 404 gives "HTTP/1.1 404 Not Found", 418 just
// "HTTP/1.1 418".
std::string FakeHttpClient::StatusError(int status) {
  static constexpr std::pair<int, const char*> REASONS[] = {
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {408, "Request Timeout"},
      {429, "Too Many Requests"},
      {500, "Internal Server Error"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
  };
  std::string line = "HTTP/1.1 " + std::to_string(status);
  for (const auto& [code, reason] : REASONS)
    if (code == status) line += std::string(" ") + reason;
  return line;
}

RequestId FakeHttpClient::Record(FakeHttpRequest request, HttpCallback callback, PictureCallback pictureCallback) {
  request.id = ++lastId;
  request.startedAt = clock.Now();
  request.state = FakeHttpRequest::State::Pending;
  const RequestId id = request.id;
  if (pictureCallback) pictureCallbacks.emplace(id, std::move(pictureCallback));
  if (callback) callbacks.emplace(id, std::move(callback));
  requests.push_back(std::move(request));
  // Looked up after the request is in the list, because Schedule() has to change the stored
  // record. The response is copied, so one program can answer many requests.
  if (const Program* program = ProgramFor(requests.back().url)) {
    FakeHttpRequest& recorded = requests.back();
    Schedule(recorded, recorded.startedAt + program->delay, program->response, nullptr);
  }
  return id;
}

RequestId FakeHttpClient::PostJson(const std::string& url, std::string body, HttpHeaders headers, Micros timeout,
                                   HttpCallback callback) {
  FakeHttpRequest request;
  request.kind = HttpRequestKind::Json;
  request.method = "POST";
  request.url = url;
  request.headers = std::move(headers);
  // Sourced headers go behind the caller's own, and a name present in both is kept twice.
  for (auto& header : SourcedHeaders(url)) request.headers.push_back(std::move(header));
  request.body = std::move(body);
  request.timeout = timeout;
  return Record(std::move(request), std::move(callback), nullptr);
}

RequestId FakeHttpClient::PostForm(const std::string& url, FormFields fields, Micros timeout, HttpCallback callback) {
  FakeHttpRequest request;
  request.kind = HttpRequestKind::Form;
  request.method = "POST";
  request.url = url;
  request.headers = SourcedHeaders(url);
  request.fields = std::move(fields);
  request.timeout = timeout;
  return Record(std::move(request), std::move(callback), nullptr);
}

RequestId FakeHttpClient::PostMultipart(const std::string& url, FormFields fields, std::vector<FilePart> files,
                                        Micros timeout, HttpCallback callback) {
  FakeHttpRequest request;
  request.kind = HttpRequestKind::Multipart;
  request.method = "POST";
  request.url = url;
  request.headers = SourcedHeaders(url);
  request.fields = std::move(fields);
  request.files = std::move(files);
  request.timeout = timeout;
  return Record(std::move(request), std::move(callback), nullptr);
}

RequestId FakeHttpClient::Get(const std::string& url, Micros timeout, HttpCallback callback) {
  FakeHttpRequest request;
  request.kind = HttpRequestKind::Get;
  request.method = "GET";
  request.url = url;
  request.headers = SourcedHeaders(url);
  request.timeout = timeout;
  return Record(std::move(request), std::move(callback), nullptr);
}

RequestId FakeHttpClient::GetPicture(const std::string& url, std::string name, PictureCallback callback) {
  FakeHttpRequest request;
  request.kind = HttpRequestKind::Picture;
  request.method = "GET";
  request.url = url;
  request.pictureName = std::move(name);
  return Record(std::move(request), nullptr, std::move(callback));
}

void FakeHttpClient::Cancel(RequestId id) {
  auto it = std::find_if(requests.begin(), requests.end(), [id](const FakeHttpRequest& r) { return r.id == id; });
  // An answer that is scheduled but not yet delivered can still be cancelled. Unknown and
  // delivered ids are ignored.
  if (it == requests.end() || it->state == FakeHttpRequest::State::Delivered) return;
  it->state = FakeHttpRequest::State::Cancelled;
  std::erase_if(due, [id](const Due& d) { return d.id == id; });
  callbacks.erase(id);
  pictureCallbacks.erase(id);
}

void FakeHttpClient::Poll() {
  const Micros now = clock.Now();
  // Answers that fall due while callbacks run wait for the next Poll(), as a real frame would.
  std::vector<Due> ready;
  // Answers still in the future move to the front and the due ones to the tail, which is then cut
  // off. At time 100, due times 90, 150, 100 become 150 | 90, 100.
  auto split = std::stable_partition(due.begin(), due.end(), [now](const Due& d) { return d.at > now; });
  std::move(split, due.end(), std::back_inserter(ready));
  due.erase(split, due.end());
  // Earliest first; answers with the same due time keep the order in which they were scheduled.
  std::stable_sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) { return a.at < b.at; });

  for (Due& answer : ready) {
    auto it =
        std::find_if(requests.begin(), requests.end(), [&](const FakeHttpRequest& r) { return r.id == answer.id; });
    // A callback run earlier in this loop may have cancelled this request. Its answer has already
    // left the due list, so the state is what stops it.
    if (it == requests.end() || it->state != FakeHttpRequest::State::Answered) continue;
    it->state = FakeHttpRequest::State::Delivered;
    // Copied because the callback may start new requests, and a growing list can invalidate the
    // iterator.
    const std::string name = it->pictureName;
    // Taking the callback out of the map before calling it means it runs once, and the callback is
    // free to change the map.
    if (auto picture = pictureCallbacks.extract(answer.id)) {
      picture.mapped()(std::move(answer.picture), name);
    } else if (auto plain = callbacks.extract(answer.id)) {
      plain.mapped()(answer.response);
    }
  }
}

std::size_t FakeHttpClient::InFlight() const {
  return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const FakeHttpRequest& r) {
    return r.state == FakeHttpRequest::State::Pending || r.state == FakeHttpRequest::State::Answered;
  }));
}

const FakeHttpRequest* FakeHttpClient::Find(RequestId id) const {
  auto it = std::find_if(requests.begin(), requests.end(), [id](const FakeHttpRequest& r) { return r.id == id; });
  return it == requests.end() ? nullptr : &*it;
}

// Only a Pending request is returned, which is why a second answer to the same request is refused.
FakeHttpRequest* FakeHttpClient::FindPending(RequestId id) {
  auto it = std::find_if(requests.begin(), requests.end(), [id](const FakeHttpRequest& r) { return r.id == id; });
  return it == requests.end() || it->state != FakeHttpRequest::State::Pending ? nullptr : &*it;
}

bool FakeHttpClient::Respond(RequestId id, int status, std::string body) {
  FakeHttpRequest* request = FindPending(id);
  if (request == nullptr) return false;
  // Due immediately, yet the callback still waits for the next Poll().
  Schedule(*request, clock.Now(), StatusResponse(status, std::move(body)), nullptr);
  return true;
}

bool FakeHttpClient::RespondAt(std::size_t index, int status, std::string body) {
  return index < requests.size() && Respond(requests[index].id, status, std::move(body));
}

bool FakeHttpClient::RespondPicture(RequestId id, PicturePtr picture) {
  FakeHttpRequest* request = FindPending(id);
  // Other kinds are refused, since their callback has no place for a picture.
  if (request == nullptr || request->kind != HttpRequestKind::Picture) return false;
  Schedule(*request, clock.Now(), StatusResponse(200, ""), std::move(picture));
  return true;
}

bool FakeHttpClient::Fail(RequestId id, std::string error) {
  FakeHttpRequest* request = FindPending(id);
  if (request == nullptr) return false;
  // Status 0 marks a request that got no HTTP answer at all.
  Schedule(*request, clock.Now(), HttpResponse{0, "", std::move(error)}, nullptr);
  return true;
}

void FakeHttpClient::Schedule(FakeHttpRequest& request, Micros at, HttpResponse response, PicturePtr picture) {
  // A body given for a picture request is decoded here, when the answer is scheduled and not when
  // it is delivered. A picture passed in directly is used unchanged.
  if (request.kind == HttpRequestKind::Picture && !picture && response.Ok())
    picture = PictureDecoder::DecodeDownload(response.body, request.pictureName);
  request.state = FakeHttpRequest::State::Answered;
  due.push_back({request.id, at, std::move(response), std::move(picture)});
}

void FakeHttpClient::AnswerAfter(const std::string& target, Micros delay, int status, std::string body) {
  // Programs are consulted when a request is made, so this has no effect on requests already
  // waiting.
  programs.push_back({target, delay, StatusResponse(status, std::move(body))});
}

void FakeHttpClient::FailAfter(const std::string& target, Micros delay, std::string error) {
  programs.push_back({target, delay, HttpResponse{0, "", std::move(error)}});
}

void FakeHttpClient::StopAnswering(const std::string& target) {
  // Compares the target text exactly and drops every program with it. Answers already scheduled
  // still arrive.
  std::erase_if(programs, [&](const Program& p) { return p.target == target; });
}

const FakeHttpClient::Program* FakeHttpClient::ProgramFor(const std::string& url) const {
  // Searched from the newest back, so a later program overrides an earlier one that matches the
  // same URL.
  auto it = std::find_if(programs.rbegin(), programs.rend(), [&](const Program& p) { return Matches(p.target, url); });
  return it == programs.rend() ? nullptr : &*it;
}

}  // namespace ludo
