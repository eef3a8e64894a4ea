#pragma once

namespace ludo {

class BehaviourRegistry;

// The behaviour names the in-game screen templates use.
void RegisterInGameScreenBehaviours(BehaviourRegistry& registry);

}  // namespace ludo
