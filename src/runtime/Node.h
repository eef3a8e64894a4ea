#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/Lifetime.h"
#include "runtime/Math.h"

namespace ludo {

class Behaviour;
class World;

// A 2D collider for taps on scene objects (tokens), a rectangle around the node's position.
struct Collider2D {
  Vec2 size{1, 1};
  Vec2 offset{0, 0};
  bool enabled = true;
};

// A scene object: a named point in a tree with behaviours attached. Children are ordered; the
// local position is relative to the parent, in logical pixels with y pointing down. Destruction is
// deferred to the end of the frame so that a walk of the tree never meets a dead node.
class Node {
 public:
  Node(World& world, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  [[nodiscard]] World& GetWorld() const { return world; }
  [[nodiscard]] const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }

  // ---- hierarchy ----
  [[nodiscard]] Node* Parent() const { return parent; }
  [[nodiscard]] const std::vector<std::unique_ptr<Node>>& Children() const { return children; }
  [[nodiscard]] std::size_t ChildCount() const { return children.size(); }
  [[nodiscard]] Node* Child(std::size_t index) const;
  Node& AddChild(std::string childName);
  Node& AdoptChild(std::unique_ptr<Node> child);
  // Moves this node under another parent (or to the end of its own parent's children).
  void SetParent(Node& newParent, bool keepWorldPosition = false);
  [[nodiscard]] std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  // Looks up a descendant by a path of names, "Bg/Mobile"; the first match at each level wins.
  [[nodiscard]] Node* Find(std::string_view path) const;
  // Depth-first search of the whole subtree by name.
  [[nodiscard]] Node* FindDeep(std::string_view childName) const;
  [[nodiscard]] std::string Path() const;
  [[nodiscard]] bool IsAncestorOf(const Node& other) const;

  // ---- activity ----
  [[nodiscard]] bool ActiveSelf() const { return activeSelf; }
  [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool active);

  // ---- transform ----
  Vec2 localPosition{0, 0};
  Vec2 localScale{1, 1};
  float localRotation = 0;  // degrees, clockwise on screen
  Vec2 size{0, 0};          // rectangle of widgets and screens, centred on the position
  float alpha = 1;          // multiplies the alpha of this node and everything under it
  int drawOrder = 0;        // among siblings, higher draws later (on top); equal keeps child order
  std::string tag;
  std::optional<Collider2D> collider;

  [[nodiscard]] Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 position);
  [[nodiscard]] Vec2 WorldScale() const;
  [[nodiscard]] float WorldRotation() const;
  [[nodiscard]] float WorldAlpha() const;
  [[nodiscard]] Rect WorldRect() const;
  [[nodiscard]] Vec2 InverseTransformPoint(Vec2 worldPoint) const;

  // ---- behaviours ----
  template <typename T, typename... Args>
  T& Add(Args&&... args);
  template <typename T>
  [[nodiscard]] T* Get() const;
  template <typename T>
  [[nodiscard]] T* GetInChildren(bool includeInactive = false) const;
  template <typename T>
  [[nodiscard]] T* GetInParent() const;
  [[nodiscard]] const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours; }

  // ---- life ----
  void Destroy();
  [[nodiscard]] bool IsDestroyed() const { return destroyed; }
  // This node's life, for callbacks that belong to the node rather than to one behaviour of it.
  [[nodiscard]] LifeHandle Life() const { return life.Handle(); }

 private:
  friend class World;
  friend class Behaviour;

  Behaviour& Attach(std::unique_ptr<Behaviour> behaviour, bool updates);
  void RefreshActiveInHierarchy(bool parentActive);
  void MarkDestroyed();
  std::unique_ptr<Node> DetachFromParent();

  World& world;
  std::string name;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  std::vector<std::unique_ptr<Behaviour>> behaviours;
  bool activeSelf = true;
  bool activeInHierarchy = false;  // true once the node is under an active root
  bool destroyed = false;
  Lifetime life;
};

}  // namespace ludo

#include "runtime/Behaviour.h"

namespace ludo {

template <typename T, typename... Args>
T& Node::Add(Args&&... args) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  // A class receives Update calls only when it (or a base below Behaviour) declares Update.
  constexpr bool updates = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
  auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T&>(Attach(std::move(behaviour), updates));
}

template <typename T>
T* Node::Get() const {
  for (const auto& b : behaviours)
    if (auto* typed = dynamic_cast<T*>(b.get()); typed && !b->IsDestroyed()) return typed;
  return nullptr;
}

template <typename T>
T* Node::GetInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return nullptr;
  if (T* own = Get<T>()) return own;
  for (const auto& child : children)
    if (T* found = child->GetInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <typename T>
T* Node::GetInParent() const {
  for (const Node* n = this; n; n = n->parent)
    if (T* found = n->Get<T>()) return found;
  return nullptr;
}

}  // namespace ludo
