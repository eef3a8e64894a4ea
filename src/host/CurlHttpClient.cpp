/*
 * Runs HTTP requests side by side on one libcurl multi handle without blocking. A request method
 * only records its arguments in a Transfer, with a setup closure for its curl options, and returns
 * an id. Poll then does the work: it starts the waiting transfers, lets libcurl move data,
 * collects completed transfers and calls their callbacks. The transfers map owns the requests,
 * while waiting and finished refer to them by id, so Cancel can erase one at any stage. Errors
 * found early take the same road through finished, so callbacks run only inside Poll.
 */
#include "host/CurlHttpClient.h"

#include <curl/curl.h>
#include <sys/select.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "host/CurlLibrary.h"
#include "host/PictureDecoder.h"

namespace ludo {

namespace {

constexpr const char* ALLOWED_PROTOCOLS = "http,https";

CURLM* AsMulti(void* multi) { return static_cast<CURLM*>(multi); }

// A line break in a header would let the value start a header (or a request) of its own.
bool IsSafeHeaderText(std::string_view text) {
  // A zero byte is refused too, because the text is passed to libcurl as a C string and would be
  // cut there.
  return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool IsSafeHeader(const std::pair<std::string, std::string>& header) {
  // A colon in the name would move the border between name and value: "A:B" with value "c" would
  // be read as header A with value "B: c".
  return !header.first.empty() && header.first.find(':') == std::string::npos && IsSafeHeaderText(header.first) &&
         IsSafeHeaderText(header.second);
}

bool AreSafeHeaders(const HttpHeaders& headers) { return std::all_of(headers.begin(), headers.end(), IsSafeHeader); }

// application/x-www-form-urlencoded as browsers send it: unreserved bytes as they are, space as
// '+', everything else as %XX of its UTF-8 bytes.
void AppendFormEncoded(std::string& out, std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  for (char c : text) {
    // Plain char may be signed; without the cast a byte above 0x7F would be negative and give a
    // wrong index into HEX.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '*' ||
        byte == '-' || byte == '.' || byte == '_') {
      out += c;
    } else if (byte == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high four bits give the first digit, the low four the second: byte 0xC3 becomes "%C3".
      out += HEX[byte >> 4];
      out += HEX[byte & 0x0F];
    }
  }
}

// Keeps the order of the fields and any repeated names: a = "1 2" and b = "x&y" give
// "a=1+2&b=x%26y".
std::string FormEncode(const FormFields& fields) {
  std::string out;
  bool first = true;
  for (const FormField& field : fields) {
    if (!first) out += '&';
    first = false;
    AppendFormEncoded(out, field.name);
    out += '=';
    AppendFormEncoded(out, field.value);
  }
  return out;
}

std::string TrimLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
  // Returns a copy because the view points into libcurl's buffer, which is valid only during the
  // header callback.
  return std::string(line);
}

}  // namespace

// One request from Begin until its callback is taken. The easy handle stores this object's address
// for its callbacks and error buffer, so a Transfer must not be copied or moved; the map holds it
// by unique_ptr to keep the address fixed.
struct CurlHttpClient::Transfer {
  RequestId id = 0;
  const CurlLibrary* curl = nullptr;  // set when the transfer starts, with `easy`
  CURL* easy = nullptr;
  // True while the easy handle belongs to the multi handle; Detach must then remove it before it
  // is cleaned up.
  bool attached = false;
  curl_slist* headers = nullptr;
  curl_mime* mime = nullptr;
  HttpCallback callback;
  std::string url;
  // In microseconds; 0 sets no limit.
  Micros timeout = 0;
  bool followRedirects = false;
  // The options of this kind of request, set once libcurl is there.
  std::function<void(Transfer&)> setup;
  // Empty while setup goes well. Start tests it once, after all options are set, instead of after
  // each call.
  std::string setupError;
  std::string body;
  std::string statusLine;
  std::size_t maxBytes = 0;
  // Records that OnBody itself stopped the transfer, which libcurl reports only as a general write
  // error.
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() { Release(); }

  // Pointers are cleared as they are freed, so Fail, Detach and the destructor can each call this
  // on the same transfer.
  void Release() {
    if (easy != nullptr) curl->easyCleanup(easy);
    easy = nullptr;
    // The mime tree and header list are read by the easy handle until it is cleaned up.
    if (mime != nullptr) curl->mimeFree(mime);
    mime = nullptr;
    if (headers != nullptr) curl->slistFreeAll(headers);
    headers = nullptr;
  }

  // libcurl reads the option's value as a variadic argument, so T must be exactly the type the
  // option expects: 1L and not 1, curl_off_t for the _LARGE options. After a first error further
  // calls do nothing, which keeps that error's text.
  template <typename T>
  void Set(CURLoption option, T value) {
    if (easy == nullptr || !setupError.empty()) return;
    const CURLcode code = curl->easySetopt(easy, option, value);
    if (code != CURLE_OK) setupError = curl->easyStrerror(code);
  }

  // A POST of the payload with the headers added so far; libcurl keeps its own copy of the body.
  void Post(const std::string& payload) {
    // Without this libcurl may hold a larger body back for up to a second waiting for "100 Continue".
    AddHeader("Expect:");
    // Set only after the last header is added: the first append creates the list head, and libcurl
    // keeps the pointer without copying the list.
    Set(CURLOPT_HTTPHEADER, headers);
    Set(CURLOPT_POST, 1L);
    // The size must come before the body, because libcurl copies the body in the next call and
    // would otherwise measure it up to the first zero byte.
    Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
    Set(CURLOPT_COPYPOSTFIELDS, payload.c_str());
  }

  void AddHeaders(const HttpHeaders& lines) {
    for (const auto& [name, value] : lines) AddHeader(name + ": " + value);
  }

  void AddHeader(const std::string& line) {
    // A failed append leaves the old list intact, and headers still points to it, so Release can
    // free it.
    curl_slist* grown = curl->slistAppend(headers, line.c_str());
    if (grown == nullptr) {
      setupError = "Out of memory";
      return;
    }
    headers = grown;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Comparing with the room left avoids an overflowing sum. With a limit of 100 and 80 bytes
    // held, 20 more are accepted and 30 stop the transfer.
    if (bytes > self->maxBytes - self->body.size()) {
      self->tooLarge = true;
      return 0;  // makes libcurl abort the transfer
    }
    self->body.append(data, bytes);
    return bytes;
  }

  // Keeps the last status line, so that after redirects or "100 Continue" it is the final answer's.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) self->statusLine = TrimLineEnd(line);
    // Any count other than the bytes received would make libcurl abort, so lines that are not kept
    // are acknowledged as well.
    return bytes;
  }
};

CurlHttpClient::CurlHttpClient(std::size_t responseLimit, std::string library)
    : libraryFile(std::move(library)), maxResponseBytes(responseLimit) {}

CurlHttpClient::~CurlHttpClient() {
  // Easy handles must leave the multi handle before it is cleaned up. Requests still open are
  // dropped without calling their callbacks.
  for (auto& [id, transfer] : transfers) Detach(*transfer);
  transfers.clear();
  if (multi != nullptr) curl->multiCleanup(AsMulti(multi));
}

std::unique_ptr<CurlHttpClient::Transfer> CurlHttpClient::Begin(const std::string& url, Micros timeout,
                                                                bool followRedirects, HttpCallback callback) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = ++lastId;
  transfer->callback = std::move(callback);
  transfer->maxBytes = maxResponseBytes;
  transfer->url = url;
  transfer->timeout = timeout;
  transfer->followRedirects = followRedirects;
  return transfer;
}

// Nothing is sent yet; the next Poll starts the request.
RequestId CurlHttpClient::Queue(std::unique_ptr<Transfer> transfer) {
  const RequestId id = transfer->id;
  waiting.push_back(id);
  transfers.emplace(id, std::move(transfer));
  return id;
}

RequestId CurlHttpClient::FailLater(std::unique_ptr<Transfer> transfer, std::string error) {
  // The reference stays valid after the move below, since only the owning pointer moves into the
  // map and not the object.
  Transfer& t = *transfer;
  transfers.emplace(t.id, std::move(transfer));
  Fail(t, std::move(error));
  return t.id;
}

void CurlHttpClient::Fail(Transfer& transfer, std::string error) {
  transfer.Release();
  // Status 0 means that no HTTP answer exists. The transfer stays in the map, without its curl
  // handles, until DeliverFinished takes its callback.
  finished.push_back({transfer.id, HttpResponse{0, "", std::move(error)}});
}

RequestId CurlHttpClient::PostJson(const std::string& url, std::string body, HttpHeaders headers, Micros timeout,
                                   HttpCallback callback) {
  auto transfer = Begin(url, timeout, false, std::move(callback));
  // Sourced headers join the caller's before the check, so both are held to the same rules.
  // libcurl labels a POST body as form data by default, so a JSON content type has to come in with
  // these headers.
  for (auto& header : SourcedHeaders(url)) headers.push_back(std::move(header));
  if (!AreSafeHeaders(headers)) return FailLater(std::move(transfer), "Invalid HTTP header");
  transfer->setup = [body = std::move(body), headers = std::move(headers)](Transfer& t) {
    t.AddHeaders(headers);
    t.Post(body);
  };
  return Queue(std::move(transfer));
}

RequestId CurlHttpClient::PostForm(const std::string& url, FormFields fields, Micros timeout, HttpCallback callback) {
  auto transfer = Begin(url, timeout, false, std::move(callback));
  HttpHeaders headers = SourcedHeaders(url);
  if (!AreSafeHeaders(headers)) return FailLater(std::move(transfer), "Invalid HTTP header");
  // The body is encoded now, while the headers are attached at start. libcurl's default content
  // type for a POST already matches this encoding.
  transfer->setup = [body = FormEncode(fields), headers = std::move(headers)](Transfer& t) {
    t.AddHeaders(headers);
    t.Post(body);
  };
  return Queue(std::move(transfer));
}

RequestId CurlHttpClient::PostMultipart(const std::string& url, FormFields fields, std::vector<FilePart> files,
                                        Micros timeout, HttpCallback callback) {
  auto transfer = Begin(url, timeout, false, std::move(callback));
  // The content type becomes a header line inside the part, so it gets the same line-break check
  // as a request header.
  if (!std::all_of(files.begin(), files.end(), [](const FilePart& f) { return IsSafeHeaderText(f.contentType); }))
    return FailLater(std::move(transfer), "Invalid content type of a file part");
  HttpHeaders headers = SourcedHeaders(url);
  if (!AreSafeHeaders(headers)) return FailLater(std::move(transfer), "Invalid HTTP header");
  transfer->setup = [fields = std::move(fields), files = std::move(files), headers = std::move(headers)](Transfer& t) {
    const CurlLibrary& lib = *t.curl;
    // A mime tree is created for a particular easy handle, which exists only once Start runs; that
    // is why the form is built inside the closure.
    t.mime = lib.mimeInit(t.easy);
    if (t.mime == nullptr) {
      t.setupError = "Out of memory";
      return;
    }
    bool built = true;
    for (const FormField& field : fields) {
      curl_mimepart* part = lib.mimeAddpart(t.mime);
      // Once a step fails, built stays false and the remaining calls are skipped. mimeData copies
      // the bytes, so fields and files may be freed with the closure.
      built = built && part != nullptr && lib.mimeName(part, field.name.c_str()) == CURLE_OK &&
              lib.mimeData(part, field.value.data(), field.value.size()) == CURLE_OK;
    }
    for (const FilePart& file : files) {
      curl_mimepart* part = lib.mimeAddpart(t.mime);
      // A null type lets libcurl choose one, for instance from the file name's extension.
      built = built && part != nullptr && lib.mimeName(part, file.name.c_str()) == CURLE_OK &&
              lib.mimeFilename(part, file.fileName.c_str()) == CURLE_OK &&
              lib.mimeType(part, file.contentType.empty() ? nullptr : file.contentType.c_str()) == CURLE_OK &&
              lib.mimeData(part, reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()) == CURLE_OK;
    }
    if (!built) {
      t.setupError = "Could not build the multipart form";
      return;
    }
    t.AddHeaders(headers);
    // Stops the wait for "100 Continue" here as well, since this path does not go through Post.
    t.AddHeader("Expect:");
    t.Set(CURLOPT_HTTPHEADER, t.headers);
    t.Set(CURLOPT_MIMEPOST, t.mime);
  };
  return Queue(std::move(transfer));
}

RequestId CurlHttpClient::Get(const std::string& url, Micros timeout, HttpCallback callback) {
  return StartGet(url, timeout, SourcedHeaders(url), std::move(callback));
}

// libcurl sends a custom Authorization header to the first host only, never after a redirect to another.
RequestId CurlHttpClient::StartGet(const std::string& url, Micros timeout, HttpHeaders headers, HttpCallback callback,
                                   std::size_t maxBytes) {
  auto transfer = Begin(url, timeout, true, std::move(callback));
  // A caller can lower the client's general limit but not raise it.
  transfer->maxBytes = std::min(transfer->maxBytes, maxBytes);
  if (!AreSafeHeaders(headers)) return FailLater(std::move(transfer), "Invalid HTTP header");
  transfer->setup = [headers = std::move(headers)](Transfer& t) {
    t.Set(CURLOPT_HTTPGET, 1L);
    if (headers.empty()) return;
    t.AddHeaders(headers);
    t.Set(CURLOPT_HTTPHEADER, t.headers);
  };
  return Queue(std::move(transfer));
}

// Pictures may come from any host, so they carry none of the app's headers.
RequestId CurlHttpClient::GetPicture(const std::string& url, std::string name, PictureCallback callback) {
  // A picture larger than the decoder takes is stopped as it arrives rather than held whole.
  return StartGet(
      url, 0, {},
      [name = std::move(name), callback = std::move(callback)](const HttpResponse& response) {
        // An answer that is not Ok is not decoded; the callback still runs, with a null picture,
        // so the requester learns of the failure.
        PicturePtr picture = response.Ok() ? PictureDecoder::DecodeDownload(response.body, name) : nullptr;
        if (callback) callback(std::move(picture), name);
      },
      PictureDecoder::MAX_BYTES);
}

// The callback of a cancelled request never runs. Its id may stay in waiting or finished, where
// the later lookup in transfers fails and skips it. Unknown ids are ignored.
void CurlHttpClient::Cancel(RequestId id) {
  auto it = transfers.find(id);
  if (it == transfers.end()) return;
  Detach(*it->second);
  transfers.erase(it);
}

void CurlHttpClient::Poll() {
  // Starting comes first so that a new request makes progress in this same pass, and one that
  // fails to start is reported at its end.
  StartWaiting();
  if (multi != nullptr) {
    int running = 0;
    curl->multiPerform(AsMulti(multi), &running);
    CollectFinished();
  }
  DeliverFinished();
}

void CurlHttpClient::AddWaitsTo(IoWait& wait) const {
  // Answers to hand out and requests not yet started need the next poll, not a descriptor.
  if (!finished.empty() || !waiting.empty()) return wait.Within(0);
  if (multi == nullptr || transfers.empty()) return;
  fd_set readable;
  fd_set writable;
  fd_set failed;
  FD_ZERO(&readable);
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  int highest = -1;
  long timeoutMillis = -1;
  if (curl->multiFdset(AsMulti(multi), &readable, &writable, &failed, &highest) != CURLM_OK ||
      curl->multiTimeout(AsMulti(multi), &timeoutMillis) != CURLM_OK) {
    return wait.Within(POLL_EVERY_FRAME);
  }
  for (int fd = 0; fd <= highest; ++fd) {
    // libcurl describes its sockets as select() sets, while IoWait takes poll() events, so each
    // set is mapped to its flag. A highest of -1 skips the loop.
    const short events = static_cast<short>((FD_ISSET(fd, &readable) ? POLLIN : 0) |
                                            (FD_ISSET(fd, &writable) ? POLLOUT : 0) |
                                            (FD_ISSET(fd, &failed) ? POLLPRI : 0));
    if (events != 0) wait.Watch(fd, events);
  }
  // -1 means that libcurl has no timer running. Otherwise milliseconds become microseconds: 250
  // gives 250000.
  if (timeoutMillis >= 0) wait.Within(static_cast<Micros>(timeoutMillis) * 1000);
  // Without a descriptor libcurl is busy with something it cannot show (its own timers say when).
  if (highest < 0) wait.Within(POLL_EVERY_FRAME);
}

void CurlHttpClient::StartWaiting() {
  if (waiting.empty()) return;
  if (curl == nullptr) curl = &CurlLibrary::Open(libraryFile);
  // If creating the pool fails, multi stays null and the next Poll that has waiting requests tries
  // again.
  if (curl->Ok() && multi == nullptr) multi = curl->multiInit();
  std::vector<RequestId> starting;
  // Takes the whole list at once, leaving waiting empty for requests made from now on.
  starting.swap(waiting);
  for (RequestId id : starting) {
    auto it = transfers.find(id);
    if (it == transfers.end()) continue;  // cancelled before it started
    if (!curl->Ok()) {
      Fail(*it->second, "HTTP unavailable: " + curl->Error());
    } else if (multi == nullptr) {
      Fail(*it->second, "Could not create the HTTP transfer pool");
    } else {
      Start(*it->second);
    }
  }
}

void CurlHttpClient::Start(Transfer& t) {
  t.curl = curl;
  t.easy = curl->easyInit();
  if (t.easy == nullptr) return Fail(t, "Could not create an HTTP transfer");
  t.Set(CURLOPT_ERRORBUFFER, t.errorText);
  t.Set(CURLOPT_URL, t.url.c_str());
  t.Set(CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
  // Lets CollectFinished get from a bare easy handle back to its Transfer.
  t.Set(CURLOPT_PRIVATE, static_cast<void*>(&t));
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
  t.Set(CURLOPT_NOSIGNAL, 1L);
  t.Set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  t.Set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
  t.Set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  t.Set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
  // Refuses a body whose announced length is already too large; OnBody counts the bytes when no
  // length was announced.
  t.Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
  // Rounds up to whole milliseconds: 1500 microseconds give 2. Rounding down would turn 1 to 999
  // into 0, which libcurl takes as no limit.
  if (t.timeout > 0) t.Set(CURLOPT_TIMEOUT_MS, static_cast<long>((t.timeout + 999) / 1000));
  if (t.followRedirects) {
    t.Set(CURLOPT_FOLLOWLOCATION, 1L);
    t.Set(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    t.Set(CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
  }
  if (t.setup) t.setup(t);
  t.setup = nullptr;  // frees the copy of the body, which libcurl now holds
  if (!t.setupError.empty()) return Fail(t, t.setupError);
  const CURLMcode code = curl->multiAddHandle(AsMulti(multi), t.easy);
  if (code != CURLM_OK) return Fail(t, curl->multiStrerror(code));
  // Set only after the handle was added, so that Detach never removes one the pool does not hold.
  t.attached = true;
}

void CurlHttpClient::CollectFinished() {
  int queued = 0;
  while (CURLMsg* message = curl->multiInfoRead(AsMulti(multi), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Copied out because Detach removes the handle from the pool, after which the message is no
    // longer valid.
    const CURLcode result = message->data.result;
    char* owner = nullptr;
    curl->easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    auto* transfer = reinterpret_cast<Transfer*>(owner);
    if (transfer == nullptr) continue;
    // Must run before Detach, which cleans up the easy handle that the status is read from.
    HttpResponse response = ResponseOf(*transfer, result);
    Detach(*transfer);
    finished.push_back({transfer->id, std::move(response)});
  }
}

void CurlHttpClient::DeliverFinished() {
  // Only what had finished before this pass: a callback that keeps starting requests which fail at
  // once must not keep this loop running forever.
  for (std::size_t pending = finished.size(); pending > 0 && !finished.empty(); --pending) {
    Finished done = std::move(finished.front());
    finished.pop_front();
    auto it = transfers.find(done.id);
    if (it == transfers.end()) continue;  // cancelled after it finished
    // The callback is moved out and the entry erased before the call, so the callback may start or
    // cancel requests without disturbing this loop.
    HttpCallback callback = std::move(it->second->callback);
    transfers.erase(it);
    if (callback) callback(done.response);
  }
}

HttpResponse CurlHttpClient::ResponseOf(Transfer& transfer, int curlCode) const {
  HttpResponse response;
  long status = 0;
  curl->easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  const auto code = static_cast<CURLcode>(curlCode);
  // Tested before the other errors, so that a stop by OnBody is reported as a size problem and not
  // as a failed write.
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.error = "Response larger than " + std::to_string(transfer.maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    // The buffer holds libcurl's detailed message for this transfer; when it is empty the general
    // text for the code is used.
    response.error = transfer.errorText[0] != '\0' ? std::string(transfer.errorText) : curl->easyStrerror(code);
  } else {
    response.body = std::move(transfer.body);
    // An HTTP error status is a completed transfer to libcurl. The body is kept beside the error,
    // so a 404 gives both the page and, for example, "HTTP/1.1 404 Not Found".
    if (status >= 400)
      response.error = transfer.statusLine.empty() ? "HTTP " + std::to_string(status) : transfer.statusLine;
  }
  return response;
}

void CurlHttpClient::Detach(Transfer& transfer) {
  // libcurl requires the removal before the cleanup that Release does. A transfer that never
  // started skips this step.
  if (transfer.attached) curl->multiRemoveHandle(AsMulti(multi), transfer.easy);
  transfer.attached = false;
  transfer.Release();
}

}  // namespace ludo
