#include "app/PictureKeeper.h"

#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/World.h"

namespace ludo {

void PictureKeeper::KeepShownPictures(World& world, const std::vector<Node*>& list) {
  if (&world.SceneRoot() == shownScene && world.SceneName() == shownSceneName) return;
  shownScene = &world.SceneRoot();
  shownSceneName = world.SceneName();
  // The last scene's pictures go only once the new one's are held, so that one both show stays.
  std::set<PicturePtr> last;
  last.swap(heldPictures);
  const Resources& resources = world.GetResources();
  for (Node* node : list) {
    const Image* image = node->Get<Image>();
    if (!image || !image->IsActiveAndEnabled()) continue;
    Hold(world, image->picture ? image->picture : resources.GetMadePicture(image->spriteName));
  }
}

void PictureKeeper::Hold(World& world, const PicturePtr& picture) {
  if (picture && !heldPictures.contains(picture) && world.GetResources().GetMadePicture(picture->name) == picture)
    heldPictures.insert(picture);
}

}  // namespace ludo
