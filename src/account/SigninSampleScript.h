#pragma once

#include <deque>
#include <random>
#include <string>

#include "account/DesktopGoogleSignInService.h"
#include "account/GoogleSignInService.h"
#include "runtime/Behaviour.h"

namespace ludo {

class RegistrationFlow;
class World;

// The "Google" button's sign-in: a guest with a generated identity handed to the registration
// screen, which logs it in (or signs it up). The platform's Google sign-in service is only
// configured, signed out and disconnected here; the one provided to the world is used, else the
// desktop form.
class SigninSampleScript : public Behaviour {
 public:
  static constexpr std::size_t MAX_STATUS_LINES = 5;

  static SigninSampleScript* instance;
  // The shared object, created on the persistent root on first use.
  static SigninSampleScript& Instance(World& world);

  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void OnSignIn_guest();
  void OnAuthenticationFinished_guest();
  void OnGoogleSignInSuccess_guest(const std::string& user_id, const std::string& name, const std::string& email);
  // A second generated identity of the Facebook kind, for templates that bind it.
  void OnAuthenticationFinished();
  void OnGoogleSignInSuccess();

  void OnSignIn();
  void OnSignInSilently();
  void OnGamesSignIn();
  void OnSignOut();
  void OnDisconnect();
  void AddStatusText(const std::string& text);

  std::string webClientId;
  GoogleSignInConfiguration configuration;
  std::deque<std::string> messages;

 private:
  [[nodiscard]] GoogleSignInService& Service();
  // The registration screen, or nullptr (logged) when none is open.
  [[nodiscard]] RegistrationFlow* OpenRegistration() const;
  int RandomInt(int from, int toExclusive);

  DesktopGoogleSignInService desktopService;
  std::mt19937 random{std::random_device{}()};
};

}  // namespace ludo
