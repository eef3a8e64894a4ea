#pragma once

namespace ludo {

class BehaviourRegistry;

// The game-setup screens' behaviour classes under the names their templates use.
void RegisterSetupBehaviours(BehaviourRegistry& registry);

}  // namespace ludo
