#pragma once

#include "account/GoogleSignInService.h"

namespace ludo {

// The desktop has no Google sign-in service: the configuration is kept and the calls only say in
// the log that there is nobody to sign out.
class DesktopGoogleSignInService final : public GoogleSignInService {
 public:
  void SetConfiguration(const GoogleSignInConfiguration& value) override;
  void SignOut() override;
  void Disconnect() override;
  [[nodiscard]] const GoogleSignInConfiguration& Configuration() const { return configuration; }

 private:
  GoogleSignInConfiguration configuration;
};

}  // namespace ludo
