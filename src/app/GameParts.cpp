/*
 * Gathers the registrations of the game's subsystems in one place and starts the game's long-lived
 * objects. DesktopApp registers while it is being constructed, before its drawn art, which
 * replaces pictures registered here; it starts the game later, from Run.
 */
#include "app/GameParts.h"

#include "account/AccountBehaviours.h"
#include "engine/EngineBehaviours.h"
#include "engine/EngineTemplates.h"
#include "ingame_screens/InGameScreenBehaviours.h"
#include "menu/MenuBehaviours.h"
#include "net/NetBehaviours.h"
#include "net/WebServices.h"
#include "platform/SoundManager.h"
#include "realtime/RealtimeBehaviours.h"
#include "runtime/Node.h"
#include "runtime/World.h"
#include "screenkit/ScreenKitBehaviours.h"
#include "setup/SetupBehaviours.h"
#include "state/GlobalGameManager.h"

namespace ludo {

void RegisterGameParts(BehaviourRegistry& registry, Resources& resources, TemplateLibrary& templates) {
  RegisterEngineBehaviours(registry);
  RegisterEngineResources(resources);
  RegisterEngineTemplates(templates);
  RegisterScreenKitBehaviours(registry);
  RegisterInGameScreenBehaviours(registry);
  RegisterNetBehaviours(registry);
  RegisterMenuBehaviours(registry);
  RegisterSetupBehaviours(registry);
  RegisterAccountBehaviours(registry);
  RegisterRealtimeBehaviours(registry);
}

void StartGame(World& world) {
  // The REST client wakes first, so that the menu's first requests find it.
  world.PersistentRoot().AddChild("WebServices").Add<WebServices>();
  // By now the audio output, vibration and preference store must be among the world's services, as
  // DesktopApp::Run arranges before calling this.
  SoundManager::Create(world);
  GlobalGameManager::Create(world);
}

}  // namespace ludo
