#pragma once

#include "account/DesktopFacebookSignInService.h"
#include "account/FacebookSignInService.h"
#include "runtime/Behaviour.h"

namespace ludo {

class World;

// The "Facebook" button's adapter: a sign-in through the platform's Facebook service (the one
// provided to the world, else the desktop form, which has none) whose profile goes to the
// registration screen; a sign-in that cannot happen says why in a toast.
class FacebookHandller : public Behaviour {
 public:
  static FacebookHandller* instance;
  // The shared object, created on the persistent root on first use.
  static FacebookHandller& Instance(World& world);

  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void Init();
  void OnInitialisationComplete();
  void Login();
  void LogOut();

 private:
  [[nodiscard]] FacebookSignInService& Service();
  DesktopFacebookSignInService desktopService;
};

}  // namespace ludo
