#include "ingame_screens/InGameScreenBehaviours.h"

#include "ingame_screens/ChatManager.h"
#include "ingame_screens/GiftManager.h"
#include "ingame_screens/InGameUiManager.h"
#include "ingame_screens/SearchingPlaceholder.h"
#include "ingame_screens/WinnerScreenManager.h"
#include "ingame_screens/WinningScreenManager.h"
#include "runtime/BehaviourRegistry.h"

namespace ludo {

void RegisterInGameScreenBehaviours(BehaviourRegistry& registry) {
  registry.Register<ChatManager>("ChatManager");
  registry.Register<GiftManager>("GiftManager");
  registry.Register<InGameUiManager>("InGameUiManager");
  registry.Register<WinningScreenManager>("WinningScreenManager");
  registry.Register<WinnerScreenManager>("WinnerScreenManager");
  registry.Register<SearchingPlaceholder>("SearchingPlaceholder");
}

}  // namespace ludo
