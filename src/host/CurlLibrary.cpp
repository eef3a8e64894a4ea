/*
 * Loads libcurl with dlopen the first time a file name is asked for and fills a table of function
 * pointers from it. Open() keeps one table per file name; the constructor loads, resolves and then
 * initialises, stopping at the first stage that fails with the reason in error. That string
 * doubles as the success flag, so callers must check Ok() before they use a pointer from the
 * table.
 */
#include "host/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace ludo {

namespace {

template <typename Function>
void Resolve(void* handle, const char* symbol, Function& into, std::string& error) {
  into = reinterpret_cast<Function>(dlsym(handle, symbol));
  // The first missing symbol is the one reported; later failures leave the message alone.
  if (into == nullptr && error.empty()) error = std::string("symbol ") + symbol + " missing";
}

}  // namespace

const CurlLibrary& CurlLibrary::Open(const std::string& fileName) {
  static std::mutex guard;
  static std::map<std::string, std::unique_ptr<CurlLibrary>, std::less<>> opened;
  const std::lock_guard<std::mutex> lock(guard);
  // A new name gets an empty slot here, filled under the same lock, so two threads cannot both
  // load it. A library that failed is stored too and is not tried again.
  std::unique_ptr<CurlLibrary>& library = opened[fileName];
  if (!library) library = std::make_unique<CurlLibrary>(fileName);
  return *library;
}

CurlLibrary::CurlLibrary(const std::string& fileName) {
  handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = fileName + " could not be loaded: " + (reason != nullptr ? reason : "unknown reason");
    return;
  }
  decltype(&::curl_global_init) globalInit = nullptr;
  Resolve(handle, "curl_global_init", globalInit, error);
  Resolve(handle, "curl_global_cleanup", globalCleanup, error);
  Resolve(handle, "curl_easy_init", easyInit, error);
  Resolve(handle, "curl_easy_cleanup", easyCleanup, error);
  Resolve(handle, "curl_easy_setopt", easySetopt, error);
  Resolve(handle, "curl_easy_getinfo", easyGetinfo, error);
  Resolve(handle, "curl_easy_strerror", easyStrerror, error);
  Resolve(handle, "curl_multi_init", multiInit, error);
  Resolve(handle, "curl_multi_cleanup", multiCleanup, error);
  Resolve(handle, "curl_multi_add_handle", multiAddHandle, error);
  Resolve(handle, "curl_multi_remove_handle", multiRemoveHandle, error);
  Resolve(handle, "curl_multi_perform", multiPerform, error);
  Resolve(handle, "curl_multi_info_read", multiInfoRead, error);
  Resolve(handle, "curl_multi_fdset", multiFdset, error);
  Resolve(handle, "curl_multi_timeout", multiTimeout, error);
  Resolve(handle, "curl_multi_strerror", multiStrerror, error);
  Resolve(handle, "curl_slist_append", slistAppend, error);
  Resolve(handle, "curl_slist_free_all", slistFreeAll, error);
  Resolve(handle, "curl_mime_init", mimeInit, error);
  Resolve(handle, "curl_mime_free", mimeFree, error);
  Resolve(handle, "curl_mime_addpart", mimeAddpart, error);
  Resolve(handle, "curl_mime_name", mimeName, error);
  Resolve(handle, "curl_mime_filename", mimeFilename, error);
  Resolve(handle, "curl_mime_type", mimeType, error);
  Resolve(handle, "curl_mime_data", mimeData, error);
  if (!error.empty()) {
    error = fileName + " is not a usable libcurl: " + error;
    // A non-null globalCleanup tells the destructor that initialisation succeeded, so it is
    // cleared on failure to keep cleanup from running without it.
    globalCleanup = nullptr;
    return;
  }
  // Runs after the check above, so easyStrerror is known to be resolved.
  if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    error = fileName + " could not be initialised: " + easyStrerror(code);
    globalCleanup = nullptr;
  }
}

CurlLibrary::~CurlLibrary() {
  if (globalCleanup != nullptr) globalCleanup();
  // The library stays mapped: its TLS back end registers exit handlers that must still find their code.
}

}  // namespace ludo
