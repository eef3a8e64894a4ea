#pragma once

namespace ludo {

class BehaviourRegistry;

// The behaviour names of the screen kit, which the templates of both scenes use.
void RegisterScreenKitBehaviours(BehaviourRegistry& registry);

}  // namespace ludo
