#pragma once

#include <string>

#include "host/Clipboard.h"
#include "host/HostRecorder.h"

namespace ludo {

// Test double: "clipboard: <text>"; `refuse` makes the desktop refuse the text.
class RecordingClipboard : public Clipboard {
 public:
  explicit RecordingClipboard(HostRecorder& hostRecorder) : recorder(hostRecorder) {}
  bool SetText(std::string_view text) override {
    if (refuse) return false;
    recorder.Record("clipboard: " + std::string(text));
    return true;
  }

  bool refuse = false;

 private:
  HostRecorder& recorder;
};

}  // namespace ludo
