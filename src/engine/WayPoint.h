#pragma once

#include "runtime/Math.h"

namespace ludo {

class Node;

// One cell of a seat's path.
struct WayPoint {
  Vec2 pos;
  int layer = 0;
  Node* splash_dot = nullptr;  // empty on quick-mode paths
  int colorindex = 0;
};

}  // namespace ludo
