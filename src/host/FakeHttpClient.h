#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/HttpClient.h"

namespace ludo {

enum class HttpRequestKind { Json, Form, Multipart, Get, Picture };

// What the code under test asked for, kept in the order of the calls.
struct FakeHttpRequest {
  enum class State { Pending, Answered, Delivered, Cancelled };

  RequestId id = 0;
  HttpRequestKind kind = HttpRequestKind::Json;
  std::string method;  // "POST" or "GET"
  std::string url;
  HttpHeaders headers;
  std::string body;  // the raw body of PostJson
  FormFields fields;
  std::vector<FilePart> files;
  std::string pictureName;
  Micros timeout = 0;
  Micros startedAt = 0;
  State state = State::Pending;  // Answered: an answer waits for its time or for Poll()
};

// The HttpClient of tests. Nothing goes over the network: the test answers recorded requests, or
// programs answers per address that fall due on the given clock. Answers reach the callbacks only
// in Poll(), as with the real client; a request nobody answers stays in flight for ever, which is
// how a test makes a time-out happen.
class FakeHttpClient final : public HttpClient {
 public:
  explicit FakeHttpClient(const Clock& timeSource) : clock(timeSource) {}

  RequestId PostJson(const std::string& url, std::string body, HttpHeaders headers, Micros timeout,
                     HttpCallback callback) override;
  RequestId PostForm(const std::string& url, FormFields fields, Micros timeout, HttpCallback callback) override;
  RequestId PostMultipart(const std::string& url, FormFields fields, std::vector<FilePart> files, Micros timeout,
                          HttpCallback callback) override;
  RequestId Get(const std::string& url, Micros timeout, HttpCallback callback) override;
  RequestId GetPicture(const std::string& url, std::string name, PictureCallback callback) override;
  void Cancel(RequestId id) override;
  void Poll() override;
  [[nodiscard]] std::size_t InFlight() const override;

  [[nodiscard]] const std::vector<FakeHttpRequest>& Requests() const { return requests; }
  // nullptr when no request has this id.
  [[nodiscard]] const FakeHttpRequest* Find(RequestId id) const;

  // Answer a pending request now; the callback runs in the next Poll(). A status >= 400 arrives as
  // an error with the status line as its text, like the real client's. Picture requests decode
  // the body. False when the request is not pending (unknown, answered or cancelled).
  bool Respond(RequestId id, int status, std::string body);
  bool RespondAt(std::size_t index, int status, std::string body);
  bool RespondPicture(RequestId id, PicturePtr picture);
  bool Fail(RequestId id, std::string error);

  // From now on, every request whose full url or whose path (without the query) equals `target`
  // is answered `delay` after it starts. The newest program for a target wins.
  void AnswerAfter(const std::string& target, Micros delay, int status, std::string body);
  void FailAfter(const std::string& target, Micros delay, std::string error);
  void StopAnswering(const std::string& target);

  // The error text of an HTTP status, as "HTTP/1.1 500 Internal Server Error".
  [[nodiscard]] static std::string StatusError(int status);

 private:
  struct Program {
    std::string target;
    Micros delay = 0;
    HttpResponse response;
  };
  struct Due {
    RequestId id = 0;
    Micros at = 0;
    HttpResponse response;
    PicturePtr picture;
  };

  RequestId Record(FakeHttpRequest request, HttpCallback callback, PictureCallback pictureCallback);
  FakeHttpRequest* FindPending(RequestId id);
  void Schedule(FakeHttpRequest& request, Micros at, HttpResponse response, PicturePtr picture);
  [[nodiscard]] const Program* ProgramFor(const std::string& url) const;

  const Clock& clock;
  RequestId lastId = 0;
  std::vector<FakeHttpRequest> requests;
  std::unordered_map<RequestId, HttpCallback> callbacks;
  std::unordered_map<RequestId, PictureCallback> pictureCallbacks;
  std::vector<Program> programs;
  std::vector<Due> due;
};

}  // namespace ludo
