#pragma once

namespace ludo {

class BehaviourRegistry;

// The menu scene's behaviour classes under the names its templates use.
void RegisterMenuBehaviours(BehaviourRegistry& registry);

}  // namespace ludo
