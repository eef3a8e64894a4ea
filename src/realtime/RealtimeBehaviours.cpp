#include "realtime/RealtimeBehaviours.h"

#include "realtime/SocketController.h"
#include "runtime/BehaviourRegistry.h"

namespace ludo {

void RegisterRealtimeBehaviours(BehaviourRegistry& registry) { registry.Register<SocketController>("SocketController"); }

}  // namespace ludo
