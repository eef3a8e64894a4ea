/*
 * Registers the setup behaviours under fixed strings; when a class is renamed its string must
 * stay, because templates refer to behaviours by that text and not by the C++ type.
 */
#include "setup/SetupBehaviours.h"

#include "runtime/BehaviourRegistry.h"
#include "setup/LocalPlayerSelectionScript.h"
#include "setup/ModeSelectionScript.h"
#include "setup/PlayerSelectionScript.h"
#include "setup/PlayerSelectionScript2.h"

namespace ludo {

void RegisterSetupBehaviours(BehaviourRegistry& registry) {
  registry.Register<PlayerSelectionScript>("PlayerSelectionScript");
  registry.Register<PlayerSelectionScript2>("PlayerSelectionScript2");
  registry.Register<LocalPlayerSelectionScript>("LocalPlayerSelectionScript");
  registry.Register<ModeSelectionScript>("ModeSelectionScript");
}

}  // namespace ludo
