#pragma once

#include <vector>

#include "engine/WayPoint.h"

namespace ludo {

class Node;

// The board's cells as the scene holds them, and the paths of the seats built from them.
class LudoBoard {
 public:
  // mainWayPoints holds the 52 track cells in order of play; childWayPoint one group of 6 home
  // cells per quadrant. Either may be missing in a broken scene: the paths then come out short.
  LudoBoard(Node* mainWayPoints, Node* childWayPoint);

  [[nodiscard]] std::vector<WayPoint> GetWayPoint(int boardColorIndex) const;
  [[nodiscard]] std::vector<WayPoint> GetWayPointForQuickMode(int boardColorIndex) const;

 private:
  [[nodiscard]] static WayPoint MakeWayPoint(const Node& cell, int colorindex, bool withSplashDot);

  Node* mainWayPoints;
  Node* childWayPoint;
};

}  // namespace ludo
