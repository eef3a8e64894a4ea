#pragma once

#include <optional>
#include <string>
#include <utility>

#include "account/FacebookSignInService.h"
#include "host/HostRecorder.h"

namespace ludo {

// Test double: records "facebook: login" and "facebook: logout"; the test ends a pending login
// with Complete.
class RecordingFacebookSignInService final : public FacebookSignInService {
 public:
  explicit RecordingFacebookSignInService(HostRecorder& hostRecorder) : recorder(hostRecorder) {}
  void Login(FacebookSignInCallback callback) override {
    recorder.Record("facebook: login");
    pending = std::move(callback);
  }
  void LogOut() override { recorder.Record("facebook: logout"); }
  // False when no login waits.
  bool Complete(std::optional<SocialRegistrationDTO> profile, std::string error = "") {
    if (!pending) return false;
    auto callback = std::exchange(pending, {});
    callback(std::move(profile), std::move(error));
    return true;
  }

 private:
  HostRecorder& recorder;
  FacebookSignInCallback pending;
};

}  // namespace ludo
