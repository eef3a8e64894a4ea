/*
 * Carries a Facebook sign-in from the button to the registration flow: Login asks the platform
 * service for a profile, and the answer is handed to RegistrationFlow or ends as a toast. Instance
 * finds the shared object through the world's services, where Awake provides it and OnDestroy
 * withdraws it.
 */
#include "account/FacebookHandller.h"

#include <spdlog/spdlog.h>

#include "contracts/RegistrationFlow.h"
#include "platform/NativeFunctionalityIntegration.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

FacebookHandller* FacebookHandller::instance = nullptr;

FacebookHandller& FacebookHandller::Instance(World& world) {
  if (FacebookHandller* existing = world.Services().Find<FacebookHandller>()) return *existing;
  return world.PersistentRoot().AddChild("FacebookHandller").Add<FacebookHandller>();
}

void FacebookHandller::Awake() {
  instance = this;
  Services().Provide<FacebookHandller>(*this);
  Init();
}

void FacebookHandller::OnDestroy() {
  Services().Withdraw<FacebookHandller>(*this);
  // The pointer is cleared only while it still names this object, so a newer handler that has
  // taken it over keeps it.
  if (instance == this) instance = nullptr;
}

FacebookSignInService& FacebookHandller::Service() {
  // Looked up at each use, so a service provided after this object was created still takes effect.
  FacebookSignInService* provided = GetWorld().Services().Find<FacebookSignInService>();
  return provided ? *provided : desktopService;
}

void FacebookHandller::Init() { spdlog::info("Initialising facebook sdk"); }

void FacebookHandller::OnInitialisationComplete() { spdlog::info("facebook sdk initialised"); }

void FacebookHandller::Login() {
  World& world = GetWorld();
  // The callback captures the world and not this handler, so the world must outlive the pending
  // sign-in, while the handler may go earlier.
  Service().Login([&world](std::optional<SocialRegistrationDTO> profile, const std::string& error) {
    if (!profile) {
      spdlog::info("facebook sign-in did not happen: {}", error);
      // An empty error is logged but raises no toast.
      if (!error.empty()) NativeFunctionalityIntegration::Instance(world).showToastMessage(error);
      return;
    }
    RegistrationFlow* registration = world.Services().Find<RegistrationFlow>();
    if (!registration) {
      spdlog::error("Null Reference exception found Registration maneger instance is null in Facebookhandller");
      return;
    }
    profile->_isFB = true;
    registration->OnSocialLoginCompleted(*profile);
  });
}

void FacebookHandller::LogOut() { Service().LogOut(); }

}  // namespace ludo
