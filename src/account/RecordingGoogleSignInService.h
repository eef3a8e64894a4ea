/*
 * Stands in for the platform's Google sign-in in tests by writing each call as one line of text to
 * the host recorder.
 */
#pragma once

#include <string>

#include "account/GoogleSignInService.h"
#include "host/HostRecorder.h"

namespace ludo {

// Test double: "google: configure <client id> idToken=<0|1> games=<0|1>", "google: sign out",
// "google: disconnect".
class RecordingGoogleSignInService final : public GoogleSignInService {
 public:
  // Only a reference is kept, so the recorder must outlive this object.
  explicit RecordingGoogleSignInService(HostRecorder& hostRecorder) : recorder(hostRecorder) {}
  void SetConfiguration(const GoogleSignInConfiguration& c) override {
    // Client id "abc" with the default flags gives "google: configure abc idToken=1 games=0".
    recorder.Record("google: configure " + c.webClientId + " idToken=" + (c.requestIdToken ? "1" : "0") +
                    " games=" + (c.useGameSignIn ? "1" : "0"));
  }
  void SignOut() override { recorder.Record("google: sign out"); }
  void Disconnect() override { recorder.Record("google: disconnect"); }

 private:
  HostRecorder& recorder;
};

}  // namespace ludo
