#pragma once

namespace ludo {

class BehaviourRegistry;

// The account screens' behaviour classes under the names their templates use.
void RegisterAccountBehaviours(BehaviourRegistry& registry);

}  // namespace ludo
