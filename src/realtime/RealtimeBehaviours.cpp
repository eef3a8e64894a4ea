/*
 * Binds three behaviour classes to the names the registry knows them by, so a name changed here
 * must change wherever it is used too.
 */
#include "realtime/RealtimeBehaviours.h"

#include "realtime/CheckPreviousGameStatus.h"
#include "realtime/SocketController.h"
#include "realtime/menuSocketController.h"
#include "runtime/BehaviourRegistry.h"

namespace ludo {

void RegisterRealtimeBehaviours(BehaviourRegistry& registry) {
  registry.Register<SocketController>("SocketController");
  registry.Register<CheckPreviousGameStatus>("CheckPreviousGameStatus");
  registry.Register<menuSocketController>("menuSocketController");
}

}  // namespace ludo
