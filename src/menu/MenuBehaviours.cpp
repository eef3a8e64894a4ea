/*
 * Ties each menu behaviour class to the string that templates name it by. The strings repeat the
 * class names, so renaming a class must either leave its string alone or change the templates that
 * use it as well.
 */
#include "menu/MenuBehaviours.h"

#include "menu/AnimatableObject.h"
#include "menu/BackButtonHandller.h"
#include "menu/MainMenuAnimationManager.h"
#include "menu/MainMenuController.h"
#include "menu/MenuHandller.h"
#include "menu/MenuOptions.h"
#include "menu/TransitionEffect.h"
#include "runtime/BehaviourRegistry.h"

namespace ludo {

void RegisterMenuBehaviours(BehaviourRegistry& registry) {
  registry.Register<MainMenuController>("MainMenuController");
  registry.Register<BackButtonHandller>("BackButtonHandller");
  registry.Register<MenuHandller>("MenuHandller");
  registry.Register<MenuOptions>("MenuOptions");
  registry.Register<AnimatableObject>("AnimatableObject");
  registry.Register<TransitionEffect>("TransitionEffect");
  registry.Register<MainMenuAnimationManager>("MainMenuAnimationManager");
}

}  // namespace ludo
