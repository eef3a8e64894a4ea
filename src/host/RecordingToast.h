/*
 * Puts the toast's text into the recorder, where a test can read it; nothing is displayed.
 */
#pragma once

#include <string>

#include "host/HostRecorder.h"
#include "host/Toast.h"

namespace ludo {

// Test double: "toast: <text>".
class RecordingToast : public Toast {
 public:
  explicit RecordingToast(HostRecorder& hostRecorder) : recorder(hostRecorder) {}
  void Show(std::string_view text) override { recorder.Record("toast: " + std::string(text)); }

 private:
  // Borrowed, so it must outlive this object.
  HostRecorder& recorder;
};

}  // namespace ludo
