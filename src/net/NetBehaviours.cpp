/*
 * Binds the name "WebServices" to the type that templates get by it.
 */
#include "net/NetBehaviours.h"

#include "net/WebServices.h"
#include "runtime/BehaviourRegistry.h"

namespace ludo {

void RegisterNetBehaviours(BehaviourRegistry& registry) { registry.Register<WebServices>("WebServices"); }

}  // namespace ludo
