#include "host/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "host/PictureDecoder.h"

namespace ludo {

namespace {

constexpr const char* ALLOWED_PROTOCOLS = "http,https";

// libcurl's global state must be set up once per process, before the first handle.
void EnsureCurlGlobalInit() {
  struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
  };
  static CurlGlobal global;
}

CURLM* AsMulti(void* multi) { return static_cast<CURLM*>(multi); }

// A line break in a header would let the value start a header (or a request) of its own.
bool IsSafeHeaderText(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool IsSafeHeader(const std::pair<std::string, std::string>& header) {
  return !header.first.empty() && header.first.find(':') == std::string::npos && IsSafeHeaderText(header.first) &&
         IsSafeHeaderText(header.second);
}

// application/x-www-form-urlencoded as browsers send it: unreserved bytes as they are, space as
// '+', everything else as %XX of its UTF-8 bytes.
void AppendFormEncoded(std::string& out, std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '*' ||
        byte == '-' || byte == '.' || byte == '_') {
      out += c;
    } else if (byte == ' ') {
      out += '+';
    } else {
      out += '%';
      out += HEX[byte >> 4];
      out += HEX[byte & 0x0F];
    }
  }
}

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
  return std::string(line);
}

}  // namespace

struct CurlHttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  bool attached = false;
  curl_slist* headers = nullptr;
  curl_mime* mime = nullptr;
  HttpCallback callback;
  std::string setupError;
  std::string body;
  std::string statusLine;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() { Release(); }

  void Release() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    easy = nullptr;
    // The mime tree and header list are read by the easy handle until it is cleaned up.
    if (mime != nullptr) curl_mime_free(mime);
    mime = nullptr;
    if (headers != nullptr) curl_slist_free_all(headers);
    headers = nullptr;
  }

  template <typename T>
  void Set(CURLoption option, T value) {
    if (easy == nullptr || !setupError.empty()) return;
    const CURLcode code = curl_easy_setopt(easy, option, value);
    if (code != CURLE_OK) setupError = curl_easy_strerror(code);
  }

  void AddHeader(const std::string& line) {
    curl_slist* grown = curl_slist_append(headers, line.c_str());
    if (grown == nullptr) {
      setupError = "Out of memory";
      return;
    }
    headers = grown;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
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
    return bytes;
  }
};

CurlHttpClient::CurlHttpClient(std::size_t responseLimit) : maxResponseBytes(responseLimit) {
  EnsureCurlGlobalInit();
  multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, transfer] : transfers) Detach(*transfer);
  transfers.clear();
  if (multi != nullptr) curl_multi_cleanup(AsMulti(multi));
}

std::unique_ptr<CurlHttpClient::Transfer> CurlHttpClient::Begin(const std::string& url, Micros timeout,
                                                                bool followRedirects, HttpCallback callback) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = ++lastId;
  transfer->callback = std::move(callback);
  transfer->maxBytes = maxResponseBytes;
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr) {
    transfer->setupError = "Could not create an HTTP transfer";
    return transfer;
  }
  Transfer& t = *transfer;
  t.Set(CURLOPT_ERRORBUFFER, t.errorText);
  t.Set(CURLOPT_URL, url.c_str());
  t.Set(CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
  t.Set(CURLOPT_PRIVATE, static_cast<void*>(&t));
  t.Set(CURLOPT_NOSIGNAL, 1L);
  t.Set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  t.Set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
  t.Set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  t.Set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
  t.Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes));
  if (timeout > 0) t.Set(CURLOPT_TIMEOUT_MS, static_cast<long>((timeout + 999) / 1000));
  if (followRedirects) {
    t.Set(CURLOPT_FOLLOWLOCATION, 1L);
    t.Set(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    t.Set(CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
  }
  return transfer;
}

RequestId CurlHttpClient::Launch(std::unique_ptr<Transfer> transfer) {
  if (!transfer->setupError.empty()) {
    std::string error = transfer->setupError;
    return FailLater(std::move(transfer), std::move(error));
  }
  const CURLMcode code = curl_multi_add_handle(AsMulti(multi), transfer->easy);
  if (code != CURLM_OK) return FailLater(std::move(transfer), curl_multi_strerror(code));
  transfer->attached = true;
  const RequestId id = transfer->id;
  transfers.emplace(id, std::move(transfer));
  return id;
}

RequestId CurlHttpClient::FailLater(std::unique_ptr<Transfer> transfer, std::string error) {
  transfer->Release();
  const RequestId id = transfer->id;
  finished.push_back({id, HttpResponse{0, "", std::move(error)}});
  transfers.emplace(id, std::move(transfer));
  return id;
}

RequestId CurlHttpClient::PostJson(const std::string& url, std::string body, HttpHeaders headers, Micros timeout,
                                   HttpCallback callback) {
  auto transfer = Begin(url, timeout, false, std::move(callback));
  if (!std::all_of(headers.begin(), headers.end(), IsSafeHeader))
    return FailLater(std::move(transfer), "Invalid HTTP header");
  for (const auto& [name, value] : headers) transfer->AddHeader(name + ": " + value);
  // Without this libcurl may hold a larger body back for up to a second waiting for "100 Continue".
  transfer->AddHeader("Expect:");
  transfer->Set(CURLOPT_HTTPHEADER, transfer->headers);
  transfer->Set(CURLOPT_POST, 1L);
  transfer->Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  transfer->Set(CURLOPT_COPYPOSTFIELDS, body.data());
  return Launch(std::move(transfer));
}

RequestId CurlHttpClient::PostForm(const std::string& url, FormFields fields, Micros timeout, HttpCallback callback) {
  auto transfer = Begin(url, timeout, false, std::move(callback));
  const std::string body = FormEncode(fields);
  transfer->AddHeader("Expect:");
  transfer->Set(CURLOPT_HTTPHEADER, transfer->headers);
  transfer->Set(CURLOPT_POST, 1L);
  transfer->Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  transfer->Set(CURLOPT_COPYPOSTFIELDS, body.c_str());
  return Launch(std::move(transfer));
}

RequestId CurlHttpClient::PostMultipart(const std::string& url, FormFields fields, std::vector<FilePart> files,
                                        Micros timeout, HttpCallback callback) {
  auto transfer = Begin(url, timeout, false, std::move(callback));
  if (transfer->easy == nullptr) return Launch(std::move(transfer));
  if (!std::all_of(files.begin(), files.end(), [](const FilePart& f) { return IsSafeHeaderText(f.contentType); }))
    return FailLater(std::move(transfer), "Invalid content type of a file part");

  transfer->mime = curl_mime_init(transfer->easy);
  if (transfer->mime == nullptr) return FailLater(std::move(transfer), "Out of memory");
  bool built = true;
  for (const FormField& field : fields) {
    curl_mimepart* part = curl_mime_addpart(transfer->mime);
    built = built && part != nullptr && curl_mime_name(part, field.name.c_str()) == CURLE_OK &&
            curl_mime_data(part, field.value.data(), field.value.size()) == CURLE_OK;
  }
  for (const FilePart& file : files) {
    curl_mimepart* part = curl_mime_addpart(transfer->mime);
    built = built && part != nullptr && curl_mime_name(part, file.name.c_str()) == CURLE_OK &&
            curl_mime_filename(part, file.fileName.c_str()) == CURLE_OK &&
            curl_mime_type(part, file.contentType.empty() ? nullptr : file.contentType.c_str()) == CURLE_OK &&
            curl_mime_data(part, reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()) == CURLE_OK;
  }
  if (!built) return FailLater(std::move(transfer), "Could not build the multipart form");
  transfer->AddHeader("Expect:");
  transfer->Set(CURLOPT_HTTPHEADER, transfer->headers);
  transfer->Set(CURLOPT_MIMEPOST, transfer->mime);
  return Launch(std::move(transfer));
}

RequestId CurlHttpClient::Get(const std::string& url, Micros timeout, HttpCallback callback) {
  auto transfer = Begin(url, timeout, true, std::move(callback));
  transfer->Set(CURLOPT_HTTPGET, 1L);
  return Launch(std::move(transfer));
}

RequestId CurlHttpClient::GetPicture(const std::string& url, std::string name, PictureCallback callback) {
  return Get(url, 0, [name = std::move(name), callback = std::move(callback)](const HttpResponse& response) {
    PicturePtr picture = response.Ok() ? PictureDecoder::Decode(response.body, name) : nullptr;
    if (callback) callback(std::move(picture), name);
  });
}

void CurlHttpClient::Cancel(RequestId id) {
  auto it = transfers.find(id);
  if (it == transfers.end()) return;
  Detach(*it->second);
  transfers.erase(it);
}

void CurlHttpClient::Poll() {
  if (multi != nullptr) {
    int running = 0;
    curl_multi_perform(AsMulti(multi), &running);
    CollectFinished();
  }
  DeliverFinished();
}

void CurlHttpClient::CollectFinished() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(AsMulti(multi), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode result = message->data.result;
    char* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    auto* transfer = reinterpret_cast<Transfer*>(owner);
    if (transfer == nullptr) continue;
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
    HttpCallback callback = std::move(it->second->callback);
    transfers.erase(it);
    if (callback) callback(done.response);
  }
}

HttpResponse CurlHttpClient::ResponseOf(Transfer& transfer, int curlCode) const {
  HttpResponse response;
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  const auto code = static_cast<CURLcode>(curlCode);
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.error = "Response larger than " + std::to_string(maxResponseBytes) + " bytes";
  } else if (code != CURLE_OK) {
    response.error = transfer.errorText[0] != '\0' ? std::string(transfer.errorText) : curl_easy_strerror(code);
  } else {
    response.body = std::move(transfer.body);
    if (status >= 400)
      response.error = transfer.statusLine.empty() ? "HTTP " + std::to_string(status) : transfer.statusLine;
  }
  return response;
}

void CurlHttpClient::Detach(Transfer& transfer) {
  if (transfer.attached) curl_multi_remove_handle(AsMulti(multi), transfer.easy);
  transfer.attached = false;
  transfer.Release();
}

}  // namespace ludo
