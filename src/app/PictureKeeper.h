#pragma once

#include <set>
#include <string>
#include <vector>

#include "runtime/Picture.h"

namespace ludo {

class Node;
class World;

// The pictures the drawing holds on to: the resources keep what they made only while someone
// does, so every such picture drawn is held until the scene changes, and a screen shown again
// within a scene is not made again, while the pictures of a scene left behind go. A downloaded
// picture, which the resources cannot make again, lives as long as its own holders.
class PictureKeeper {
 public:
  // On a new scene, lets go of the pictures held for the last one, keeping those the new one shows.
  void KeepShownPictures(World& world, const std::vector<Node*>& list);
  void Hold(World& world, const PicturePtr& picture);
  [[nodiscard]] std::size_t Held() const { return heldPictures.size(); }

 private:
  std::set<PicturePtr> heldPictures;  // of the resources' pictures, those drawn since the scene began
  const Node* shownScene = nullptr;
  std::string shownSceneName;
};

}  // namespace ludo
