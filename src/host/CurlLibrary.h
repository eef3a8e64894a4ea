#pragma once

#include <curl/curl.h>

#include <string>

namespace ludo {

// libcurl opened at run time rather than linked: it pulls in some thirty libraries (TLS, Kerberos,
// LDAP, SSH...) whose loading would otherwise delay the first frame of every start. The table holds
// the functions the HTTP client calls, resolved together, so a library that lacks one is refused
// as a whole instead of failing halfway through a request.
class CurlLibrary {
 public:
  // The library of that file name, opened and globally initialised on the first call and kept for
  // the rest of the process; later calls with the same name return the same table. Never null:
  // a library that could not be opened comes back with Ok() false and the reason in Error().
  // Safe to call from any thread.
  static const CurlLibrary& Open(const std::string& fileName);

  [[nodiscard]] bool Ok() const { return error.empty(); }
  [[nodiscard]] const std::string& Error() const { return error; }

  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_easy_setopt) easySetopt = nullptr;
  decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&::curl_easy_strerror) easyStrerror = nullptr;
  decltype(&::curl_multi_init) multiInit = nullptr;
  decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&::curl_multi_perform) multiPerform = nullptr;
  decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&::curl_multi_fdset) multiFdset = nullptr;
  decltype(&::curl_multi_timeout) multiTimeout = nullptr;
  decltype(&::curl_multi_strerror) multiStrerror = nullptr;
  decltype(&::curl_slist_append) slistAppend = nullptr;
  decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&::curl_mime_init) mimeInit = nullptr;
  decltype(&::curl_mime_free) mimeFree = nullptr;
  decltype(&::curl_mime_addpart) mimeAddpart = nullptr;
  decltype(&::curl_mime_name) mimeName = nullptr;
  decltype(&::curl_mime_filename) mimeFilename = nullptr;
  decltype(&::curl_mime_type) mimeType = nullptr;
  decltype(&::curl_mime_data) mimeData = nullptr;

  explicit CurlLibrary(const std::string& fileName);
  ~CurlLibrary();
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

 private:
  void* handle = nullptr;
  decltype(&::curl_global_cleanup) globalCleanup = nullptr;
  std::string error;
};

}  // namespace ludo
