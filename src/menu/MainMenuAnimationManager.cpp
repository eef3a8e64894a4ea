#include "menu/MainMenuAnimationManager.h"

#include "runtime/Node.h"

namespace ludo {

void MainMenuAnimationManager::WaitAndAnimateScreen(Node& object) { StartTask(Blink(&object)); }

Task MainMenuAnimationManager::Blink(Node* object) {
  co_await WaitForEndOfFrame{};
  // The object is part of the menu this manager belongs to, so it lives as long as this task.
  while (!object->IsDestroyed()) {
    object->SetActive(true);
    co_await WaitForSeconds(random.Uniform(MIN_ON_SECONDS, MAX_ON_SECONDS));
    object->SetActive(false);
    co_await WaitForSeconds(random.Uniform(MIN_OFF_SECONDS, MAX_OFF_SECONDS));
  }
}

}  // namespace ludo
