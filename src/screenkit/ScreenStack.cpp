/*
 * Keeps screens in layer nodes and decides, for each request, whether to make a screen now, keep
 * an open one or ask again later. Show closes what is in the way through Hide and then either
 * instantiates the template or starts a task that calls the given function after a wait. The
 * lookups and closings go through Open, which leaves out nodes already marked destroyed.
 */
#include "screenkit/ScreenStack.h"

#include <string>

#include "runtime/Behaviour.h"
#include "runtime/Node.h"
#include "runtime/World.h"
#include "screenkit/ScreenScript.h"

namespace ludo {

void ScreenStack::MakeLayers(Node& parent, int count, std::string_view namePrefix) {
  layers.clear();
  for (int i = 0; i < count; ++i) {
    // Names count from 1 and indices from 0: with the prefix "Layer", index 0 is "Layer1" and
    // index 2 is "Layer3".
    const std::string name = std::string(namePrefix) + std::to_string(i + 1);
    Node* layer = parent.FindDeep(name);
    if (!layer) layer = &parent.AddChild(name);
    layers.push_back(layer);
  }
}

Node* ScreenStack::Layer(int index) const {
  return index >= 0 && index < LayerCount() ? layers[static_cast<std::size_t>(index)] : nullptr;
}

int ScreenStack::TypeOf(const Node& screen) {
  const ScreenScript* script = screen.Get<ScreenScript>();
  return script ? script->ScreenType() : -1;
}

void ScreenStack::Hide(Node& screen) {
  if (ScreenScript* script = screen.Get<ScreenScript>()) {
    script->ToggleScreen(false);
  } else {
    screen.Destroy();
  }
}

// An index without a layer, or a template that yields no node, gives the default result, Failed
// with a null screen.
ScreenStack::Shown ScreenStack::Show(int layer, int type, std::string_view templateName, std::function<void()> again) {
  Node* parent = Layer(layer);
  if (!parent) return {};
  Node* alreadyOpen = nullptr;
  bool sameClosed = false;
  bool othersThere = false;
  for (const auto& child : parent->Children()) {
    if (child->IsDestroyed()) {
      // A screen closed earlier in this frame is on its way out; the new one waits for it.
      othersThere = true;
      continue;
    }
    // Under Keep only the first match stays; a second screen of the same type falls through and is
    // closed.
    if (sameType == SameType::Keep && !alreadyOpen && TypeOf(*child) == type) {
      alreadyOpen = child.get();
      continue;
    }
    if (TypeOf(*child) == type) sameClosed = true;
    othersThere = true;
    Hide(*child);
  }
  if (alreadyOpen) return {Outcome::AlreadyOpen, alreadyOpen};
  // Under Reopen with type 5 open, asking for 5 waits while asking for 6 does not. Destroyed nodes
  // never set sameClosed, so the repeated request is not held back by the screen it has just
  // closed.
  const bool wait = sameType == SameType::Keep ? othersThere : sameClosed;
  if (wait) {
    owner.StartTask(NextFrame(std::move(again)));
    return {Outcome::Later, nullptr};
  }
  Node* created = owner.GetWorld().Instantiate(templateName, *parent);
  if (!created) return {};
  if (ScreenScript* script = created->Get<ScreenScript>()) script->ToggleScreen(true);
  return {Outcome::Created, created};
}

Task ScreenStack::NextFrame(std::function<void()> again) {
  co_await WaitForSeconds(0);
  if (again) again();
}

// Open returns a separate list, so hiding screens does not disturb the loop.
void ScreenStack::Close(int layer, int type) {
  for (Node* open : Open(layer))
    if (TypeOf(*open) == type) Hide(*open);
}

void ScreenStack::CloseLayer(int layer) {
  for (Node* open : Open(layer)) Hide(*open);
}

void ScreenStack::DestroyAll() {
  for (int layer = 0; layer < LayerCount(); ++layer)
    for (Node* open : Open(layer)) open->Destroy();
}

std::vector<Node*> ScreenStack::Open(int layer) const {
  std::vector<Node*> open;
  if (Node* parent = Layer(layer))
    for (const auto& child : parent->Children())
      if (!child->IsDestroyed()) open.push_back(child.get());
  return open;
}

Node* ScreenStack::Find(int layer, int type) const {
  for (Node* open : Open(layer))
    if (TypeOf(*open) == type) return open;
  return nullptr;
}

std::optional<int> ScreenStack::TopType() const {
  // Within a layer the first child in order wins, and screens without a ScreenScript are passed
  // over because their type is -1.
  for (int layer = LayerCount() - 1; layer >= 0; --layer)
    for (Node* open : Open(layer))
      if (const int type = TypeOf(*open); type >= 0) return type;
  return std::nullopt;
}

}  // namespace ludo
