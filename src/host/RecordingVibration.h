/*
 * Notes the request in the recorder; no device is touched.
 */
#pragma once

#include "host/HostRecorder.h"
#include "host/Vibration.h"

namespace ludo {

// Test double: "vibrate".
class RecordingVibration : public Vibration {
 public:
  explicit RecordingVibration(HostRecorder& hostRecorder) : recorder(hostRecorder) {}
  void Vibrate() override { recorder.Record("vibrate"); }

 private:
  // Borrowed, so it must outlive this object.
  HostRecorder& recorder;
};

}  // namespace ludo
