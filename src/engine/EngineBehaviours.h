#pragma once

namespace ludo {

class BehaviourRegistry;
class Resources;

// The match engine's behaviour classes under the names the in-game templates use.
void RegisterEngineBehaviours(BehaviourRegistry& registry);

// The dice pictures: six faces under "Dices/WhiteDice" and six roll frames per colour under
// "Dices/<COLOUR>DiceAnimation".
void RegisterEngineResources(Resources& resources);

}  // namespace ludo
