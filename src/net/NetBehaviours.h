#pragma once

namespace ludo {

class BehaviourRegistry;

// Makes the behaviours of the REST client known to templates by their class names.
void RegisterNetBehaviours(BehaviourRegistry& registry);

}  // namespace ludo
