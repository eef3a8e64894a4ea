/*
 * Keeps a tree of scene nodes in which each parent owns its children and each node its behaviours.
 * Transforms are stored relative to the parent and worked out by walking up the ancestors on
 * request, while activity is cached in every node and pushed down the tree when it changes.
 * Attaching, activating and destroying are passed on to the world, which is told about updates,
 * waking and deferred removal.
 */
#include "runtime/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/Behaviour.h"
#include "runtime/World.h"

namespace ludo {

namespace {
// With y pointing down, positive degrees turn clockwise on screen: (1, 0) by 90 gives (0, 1),
// which lies below.
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct WorldFrame {
  Vec2 position;
  Vec2 scale;
  float rotation;
};

// Position, scale and rotation of a node in one walk up its ancestors; asking for each on its own
// walks the chain again at every level, and tweens ask every frame.
WorldFrame FrameOf(const Node& node) {
  const Node* parent = node.Parent();
  if (!parent) return {node.localPosition, node.localScale, node.localRotation};
  const WorldFrame p = FrameOf(*parent);
  // The local offset is scaled, then rotated, then moved by the parent's frame. With a parent at
  // (100, 50), scale 2 and rotation 90, a child at (10, 0) goes through (20, 0) and (0, 20) to
  // (100, 70).
  return {p.position + Rotate(node.localPosition * p.scale, p.rotation), p.scale * node.localScale,
          p.rotation + node.localRotation};
}
}  // namespace

Node::Node(World& owningWorld, std::string nodeName) : world(owningWorld), name(std::move(nodeName)) {}

Node::~Node() {
  // Ends first, so callbacks guarded by this node's life no longer run while its children and
  // behaviours are torn down.
  life.End();
  // Children go first so that every behaviour below still sees its parents while it is released.
  children.clear();
  behaviours.clear();
  world.GetScheduler().ReleaseOwner(this);
  world.Forget(*this);
}

Node* Node::Child(std::size_t index) const { return index < children.size() ? children[index].get() : nullptr; }

Node& Node::AddChild(std::string childName) {
  return AdoptChild(std::make_unique<Node>(world, std::move(childName)));
}

// Takes ownership and appends at the end. The child's activity is refreshed only once it is
// linked, since that may wake or disable its whole subtree.
Node& Node::AdoptChild(std::unique_ptr<Node> child) {
  Node& ref = *child;
  child->parent = this;
  children.push_back(std::move(child));
  ref.RefreshActiveInHierarchy(activeInHierarchy);
  return ref;
}

// Hands ownership to the caller, who must keep the result or the node dies. Returns nullptr for a
// node without a parent, and leaves the cached activity as it was until the node is adopted again.
std::unique_ptr<Node> Node::DetachFromParent() {
  if (!parent) return nullptr;
  auto& siblings = parent->children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  if (it == siblings.end()) return nullptr;
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent = nullptr;
  return self;
}

void Node::SetParent(Node& newParent, bool keepWorldPosition) {
  // Moving a node under itself or its own descendant would cut the branch off as a cycle that owns
  // itself.
  if (&newParent == this || IsAncestorOf(newParent)) return;
  // Read before detaching, because it depends on the old parent's frame.
  const Vec2 worldPosition = WorldPosition();
  std::unique_ptr<Node> self = DetachFromParent();
  if (!self) return;
  newParent.AdoptChild(std::move(self));
  if (keepWorldPosition) SetWorldPosition(worldPosition);
}

std::size_t Node::SiblingIndex() const {
  if (!parent) return 0;
  const auto& siblings = parent->children;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return i;
  return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
  if (!parent) return;
  auto& siblings = parent->children;
  const std::size_t current = SiblingIndex();
  // The index is the final place, counted after removal: in A, B, C, moving A to 1 gives B, A, C.
  // Larger values are clamped to the end.
  index = std::min(index, siblings.size() - 1);
  std::unique_ptr<Node> self = std::move(siblings[current]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::SetAsLastSibling() {
  if (parent) SetSiblingIndex(parent->children.size() - 1);
}

// An empty path returns this node, and empty parts are skipped, so "Bg//Mobile" equals
// "Bg/Mobile". There is no backtracking: if the first "Bg" lacks "Mobile", a second "Bg" is not
// tried.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& child : current->children) {
      if (!child->destroyed && child->name == part) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Node*>(current);
}

// Checks each child before its descendants and never returns this node itself. A destroyed child
// is skipped with everything under it.
Node* Node::FindDeep(std::string_view childName) const {
  for (const auto& child : children) {
    if (child->destroyed) continue;
    if (child->name == childName) return child.get();
    if (Node* found = child->FindDeep(childName)) return found;
  }
  return nullptr;
}

std::string Node::Path() const {
  if (!parent) return name;
  std::string prefix = parent->Path();
  return prefix.empty() ? name : prefix + "/" + name;
}

bool Node::IsAncestorOf(const Node& other) const {
  for (const Node* n = other.parent; n; n = n->parent)
    if (n == this) return true;
  return false;
}

void Node::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  // A node without a parent counts as being under an active one. Below an inactive parent only
  // activeSelf changes, and it takes effect once the parent becomes active.
  RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
}

void Node::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf && !destroyed;
  // Descendants depend on this node only through this value, so an unchanged value ends the walk
  // here.
  if (now == activeInHierarchy) return;
  activeInHierarchy = now;
  // Counting by index, here and below, stays valid if a callback appends to the vector and it
  // reallocates.
  for (std::size_t i = 0; i < behaviours.size(); ++i) world.RefreshUpdateEntry(*behaviours[i]);
  if (now) {
    world.Wake(*this);
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->RefreshActiveInHierarchy(true);
  } else {
    // As in a game engine, deactivating an object stops its behaviours' tasks (delayed calls
    // and tweens go on).
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
      world.GetScheduler().StopTasks(behaviours[i].get());
      behaviours[i]->RunDisable();
    }
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->RefreshActiveInHierarchy(false);
  }
}

Vec2 Node::WorldPosition() const { return FrameOf(*this).position; }

void Node::SetWorldPosition(Vec2 position) {
  if (!parent) {
    localPosition = position;
    return;
  }
  localPosition = parent->InverseTransformPoint(position);
}

// Undoes FrameOf in reverse order: move, rotate back, then divide by the scale. In the example
// there, (100, 70) becomes (0, 20), (20, 0) and finally (10, 0). An axis scaled to 0 yields 0
// instead of a division by zero.
Vec2 Node::InverseTransformPoint(Vec2 worldPoint) const {
  const WorldFrame frame = FrameOf(*this);
  const Vec2 relative = Rotate(worldPoint - frame.position, -frame.rotation);
  const Vec2 scale = frame.scale;
  return {scale.x != 0 ? relative.x / scale.x : 0, scale.y != 0 ? relative.y / scale.y : 0};
}

Vec2 Node::WorldScale() const { return parent ? parent->WorldScale() * localScale : localScale; }

float Node::WorldRotation() const { return parent ? parent->WorldRotation() + localRotation : localRotation; }

float Node::WorldAlpha() const { return parent ? parent->WorldAlpha() * alpha : alpha; }

Rect Node::WorldRect() const {
  const Vec2 scale = WorldScale();
  // A negative scale mirrors the node, but the size must stay positive for Rect::Contains to work.
  // Rotation is not taken into account.
  return {WorldPosition(), {size.x * std::abs(scale.x), size.y * std::abs(scale.y)}};
}

Behaviour& Node::Attach(std::unique_ptr<Behaviour> behaviour, bool updates) {
  // The node and the update flag are set before the world gets to see the behaviour.
  behaviour->node = this;
  behaviour->updates = updates;
  Behaviour& ref = *behaviour;
  behaviours.push_back(std::move(behaviour));
  world.RegisterUpdate(ref);
  // Under an inactive node the wake waits for RefreshActiveInHierarchy.
  if (activeInHierarchy) world.Wake(*this);
  return ref;
}

// The whole subtree is marked at once, so Find and FindDeep skip it from now on, but only its top
// is queued for removal. Destroying it again, or a child already marked, does nothing.
void Node::Destroy() {
  if (destroyed) return;
  MarkDestroyed();
  world.QueueDestroy(*this);
}

void Node::MarkDestroyed() {
  destroyed = true;
  for (auto& child : children) child->MarkDestroyed();
}

}  // namespace ludo
