/*
 * Builds the route a seat's tokens follow by reading track and home nodes from the scene and
 * turning each into a WayPoint. The seat's quadrant picks the starting offset on the shared track,
 * and the modulo wraps the walk past the last cell. Routes are built anew on each call.
 */
#include "engine/LudoBoard.h"

#include <charconv>

#include "engine/BoardGeometry.h"
#include "runtime/Node.h"

namespace ludo {

LudoBoard::LudoBoard(Node* mainWayPointsNode, Node* childWayPointNode)
    : mainWayPoints(mainWayPointsNode), childWayPoint(childWayPointNode) {}

WayPoint LudoBoard::MakeWayPoint(const Node& cell, int colorindex, bool withSplashDot) {
  WayPoint point;
  point.pos = cell.WorldPosition();
  const std::string& name = cell.Name();
  // A name that is no number leaves the cell at draw order 0 rather than failing the board.
  std::from_chars(name.data(), name.data() + name.size(), point.layer);
  point.splash_dot = withSplashDot ? cell.Child(0) : nullptr;
  point.colorindex = colorindex;
  return point;
}

// Leaves out the track cell just behind the start, then appends the quadrant's home cells. With 52
// cells and q = 1 it runs from index 13 to (13 + 50) % 52 = 11, skipping 12.
std::vector<WayPoint> LudoBoard::GetWayPoint(int boardColorIndex) const {
  std::vector<WayPoint> path;
  const int q = board::QuadrantOfSeat(boardColorIndex);
  if (mainWayPoints && mainWayPoints->ChildCount() > 0) {
    const int n = static_cast<int>(mainWayPoints->ChildCount());
    for (int i = 0; i <= n - 2; ++i)
      path.push_back(MakeWayPoint(*mainWayPoints->Child(static_cast<std::size_t>((13 * q + i) % n)), q, true));
  }
  if (Node* home = childWayPoint ? childWayPoint->Child(static_cast<std::size_t>(q)) : nullptr)
    for (const auto& cell : home->Children()) path.push_back(MakeWayPoint(*cell, q, true));
  return path;
}

// Walks the full lap with no home cells: for q = 1 it ends on index 12.
std::vector<WayPoint> LudoBoard::GetWayPointForQuickMode(int boardColorIndex) const {
  std::vector<WayPoint> path;
  if (!mainWayPoints) return path;
  const int q = board::QuadrantOfSeat(boardColorIndex);
  const int n = static_cast<int>(mainWayPoints->ChildCount());
  for (int i = 0; i < n; ++i)
    path.push_back(MakeWayPoint(*mainWayPoints->Child(static_cast<std::size_t>((13 * q + i) % n)), 0, false));
  return path;
}

}  // namespace ludo
