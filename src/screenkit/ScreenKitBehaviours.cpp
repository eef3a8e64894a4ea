/*
 * Ties four behaviour names to their classes in the given registry; the strings are the keys a
 * template has to match, so renaming one here means renaming it there too.
 */
#include "screenkit/ScreenKitBehaviours.h"

#include "runtime/BehaviourRegistry.h"
#include "screenkit/DismissibleScreen.h"
#include "screenkit/Join_request_msg.h"
#include "screenkit/MessageScript.h"
#include "screenkit/ScreenScript.h"

namespace ludo {

void RegisterScreenKitBehaviours(BehaviourRegistry& registry) {
  registry.Register<ScreenScript>("ScreenScript");
  registry.Register<MessageScript>("MessageScript");
  registry.Register<Join_request_msg>("Join_request_msg");
  registry.Register<DismissibleScreen>("DismissibleScreen");
}

}  // namespace ludo
