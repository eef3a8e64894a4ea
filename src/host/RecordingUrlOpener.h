/*
 * Notes the address in the recorder instead of opening it, so a test starts no browser.
 */
#pragma once

#include <string>

#include "host/HostRecorder.h"
#include "host/UrlOpener.h"

namespace ludo {

// Test double: "url: <address>".
class RecordingUrlOpener : public UrlOpener {
 public:
  explicit RecordingUrlOpener(HostRecorder& hostRecorder) : recorder(hostRecorder) {}
  void OpenUrl(const std::string& url) override { recorder.Record("url: " + url); }

 private:
  // Borrowed, so it must outlive this object.
  HostRecorder& recorder;
};

}  // namespace ludo
