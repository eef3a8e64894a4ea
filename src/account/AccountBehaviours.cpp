/*
 * Ties the account screens' classes to the text keys by which the registry knows them.
 */
#include "account/AccountBehaviours.h"

#include "account/FacebookHandller.h"
#include "account/OtpManager.h"
#include "account/RegistrationKeys.h"
#include "account/RegistrationManager.h"
#include "account/SigninSampleScript.h"
#include "runtime/BehaviourRegistry.h"

namespace ludo {

void RegisterAccountBehaviours(BehaviourRegistry& registry) {
  // The key is separate from the class name: renaming a class must leave its text unchanged, or
  // templates using it no longer match.
  registry.Register<RegistrationManager>("RegistrationManager");
  registry.Register<OtpManager>("OtpManager");
  registry.Register<RegistrationKeys>("RegistrationKeys");
  registry.Register<SigninSampleScript>("SigninSampleScript");
  registry.Register<FacebookHandller>("FacebookHandller");
}

}  // namespace ludo
