/*
 * Ties each behaviour class of the in-game screens to the string by which a template asks for it.
 */
#include "ingame_screens/InGameScreenBehaviours.h"

#include "ingame_screens/ChatManager.h"
#include "ingame_screens/GiftManager.h"
#include "ingame_screens/InGameUiManager.h"
#include "ingame_screens/PlayWithFriendsModeManager.h"
#include "ingame_screens/PrivateRoomFlow.h"
#include "ingame_screens/SearchingScreenManager.h"
#include "ingame_screens/pendingprivatematchplayer.h"
#include "ingame_screens/WinnerScreenManager.h"
#include "ingame_screens/WinningScreenManager.h"
#include "runtime/BehaviourRegistry.h"

namespace ludo {

// The strings stand apart from the class names: renaming a class changes nothing for the
// templates, but changing a string here needs the same change in them. A new behaviour needs its
// own line before a template can name it.
void RegisterInGameScreenBehaviours(BehaviourRegistry& registry) {
  registry.Register<ChatManager>("ChatManager");
  registry.Register<GiftManager>("GiftManager");
  registry.Register<InGameUiManager>("InGameUiManager");
  registry.Register<WinningScreenManager>("WinningScreenManager");
  registry.Register<WinnerScreenManager>("WinnerScreenManager");
  registry.Register<SearchingScreenManager>("SearchingScreenManager");
  registry.Register<PlayWithFriendsModeManager>("PlayWithFriendsModeManager");
  registry.Register<PrivateRoomFlow>("PrivateRoomFlow");
  registry.Register<pendingprivatematchplayer>("pendingprivatematchplayer");
}

}  // namespace ludo
