#pragma once

namespace ludo {

class BehaviourRegistry;

// The template behaviour names of the game-server client.
void RegisterRealtimeBehaviours(BehaviourRegistry& registry);

}  // namespace ludo
