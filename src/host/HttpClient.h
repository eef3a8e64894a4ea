#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Picture.h"

namespace ludo {

// Identifies one request for Cancel(); never 0, never reused by the same client.
using RequestId = std::uint64_t;

// Header lines as name and value, sent in this order.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct FormField {
  std::string name;
  std::string value;
};
using FormFields = std::vector<FormField>;

// One file of a multipart form.
struct FilePart {
  std::string name;
  std::string fileName;
  std::string contentType;
  std::vector<std::uint8_t> bytes;
};

// The outcome of one request. A non-empty error means failure, and the body must then not be read
// as an answer:
// - transport failure (refused, DNS, TLS, time-out, closed without answer, answer too large): the
//   transport's message and an empty body; status 0 unless a status line had already arrived;
// - HTTP status >= 400: the status line, e.g. "HTTP/1.1 500 Internal Server Error"; the body
//   the server sent is kept for diagnosis.
struct HttpResponse {
  int status = 0;
  std::string body;
  std::string error;

  [[nodiscard]] bool Ok() const { return error.empty(); }
};

using HttpCallback = std::function<void(const HttpResponse& response)>;
// Receives the decoded picture, or nullptr when it could not be fetched or decoded, and the name
// the caller gave.
using PictureCallback = std::function<void(PicturePtr picture, const std::string& name)>;

// Asynchronous HTTP for the main thread. Nothing blocks: requests progress and their callbacks run
// only inside Poll(), never inside the call that starts them. A callback may start or cancel other
// requests. A time-out of 0 means none; otherwise the request ends with an error when it has not
// finished that long after it started.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // POST of a raw body (usually JSON) with the caller's headers; nothing is assumed about its type.
  virtual RequestId PostJson(const std::string& url, std::string body, HttpHeaders headers, Micros timeout,
                             HttpCallback callback) = 0;
  // POST of the fields in application/x-www-form-urlencoded encoding, in the given order.
  virtual RequestId PostForm(const std::string& url, FormFields fields, Micros timeout, HttpCallback callback) = 0;
  // POST of a multipart/form-data body: the fields, then the files.
  virtual RequestId PostMultipart(const std::string& url, FormFields fields, std::vector<FilePart> files,
                                  Micros timeout, HttpCallback callback) = 0;
  // GET of the url as given (the caller builds any query); redirects are followed.
  virtual RequestId Get(const std::string& url, Micros timeout, HttpCallback callback) = 0;
  // GET of a PNG or JPEG, decoded into a picture named `name` with its pivot at the centre and
  // 100 pixels per unit, no larger than it is shown (PictureDecoder::DecodeDownload).
  virtual RequestId GetPicture(const std::string& url, std::string name, PictureCallback callback) = 0;

  // Ends a request in flight; its callback is never called. Unknown or finished ids are ignored.
  virtual void Cancel(RequestId id) = 0;

  // Does the ready I/O without blocking, then runs the callbacks of finished requests.
  virtual void Poll() = 0;

  // Requests started whose callback has not run yet and that were not cancelled.
  [[nodiscard]] virtual std::size_t InFlight() const = 0;

  // Headers that every request but a picture download carries besides its own, asked for with the
  // url when the request starts: how a credential of the app's servers (and of no other host)
  // reaches them whichever part of the app sends the request. An empty source adds nothing.
  using HeaderSource = std::function<HttpHeaders(const std::string& url)>;
  void SetHeaderSource(HeaderSource source) { headerSource = std::move(source); }

 protected:
  [[nodiscard]] HttpHeaders SourcedHeaders(const std::string& url) const {
    return headerSource ? headerSource(url) : HttpHeaders{};
  }

 private:
  HeaderSource headerSource;
};

}  // namespace ludo
