/*
 * Writes a quit request to the recorder and leaves the process running.
 */
#pragma once

#include "host/ApplicationControl.h"
#include "host/HostRecorder.h"

namespace ludo {

// Test double: "quit".
class RecordingApplicationControl : public ApplicationControl {
 public:
  explicit RecordingApplicationControl(HostRecorder& hostRecorder) : recorder(hostRecorder) {}
  void Quit() override { recorder.Record("quit"); }

 private:
  // Borrowed, so it must outlive this object.
  HostRecorder& recorder;
};

}  // namespace ludo
