/*
 * Runs the node trees of one program, frame by frame. Frame fixes the time, turns pointer events
 * into handler calls, feeds the focused field, runs due scheduler work and behaviour updates, and
 * only then frees what was queued and switches scene. Hooks therefore only queue destruction and
 * scene loads, and pointers held during the passes stay valid until the passes end. The update
 * list is shared by registration, activity changes and the update pass, which may interleave. It
 * is kept sorted by serial, and entries are nulled rather than erased while a pass may be walking
 * it.
 */
#include "runtime/World.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "runtime/Behaviour.h"
#include "runtime/Graphic.h"
#include "runtime/InputField.h"
#include "runtime/PointerHandler.h"
#include "runtime/TemplateLibrary.h"

namespace ludo {

namespace {
// A press that moves further than this is a drag, not a tap.
constexpr float DRAG_THRESHOLD = 12.0f;

// Appends a node before its children, and siblings by drawOrder, with ties left in child order by
// the stable sort: children A, B, C with orders 1, 0, 1 come out as B, A, C. drawOrder only ranks
// siblings, and an inactive or destroyed node takes its whole subtree out.
void AppendDrawList(Node& node, std::vector<Node*>& out) {
  if (!node.ActiveInHierarchy() || node.IsDestroyed()) return;
  out.push_back(&node);
  std::vector<Node*> ordered;
  ordered.reserve(node.ChildCount());
  for (const auto& child : node.Children()) ordered.push_back(child.get());
  std::stable_sort(ordered.begin(), ordered.end(), [](Node* a, Node* b) { return a->drawOrder < b->drawOrder; });
  for (Node* child : ordered) AppendDrawList(*child, out);
}
}  // namespace

struct World::PendingScene {
  std::string templateName;
  std::function<void()> onLoaded;
};

World::World(Clock& worldClock, TemplateLibrary& templateLibrary, BehaviourRegistry& behaviourRegistry,
             Resources& resourceStore)
    : clock(worldClock), templates(templateLibrary), registry(behaviourRegistry), resources(resourceStore) {
  // A root has no parent to take its active state from, so it is set by hand.
  persistentRoot = std::make_unique<Node>(*this, "");
  persistentRoot->RefreshActiveInHierarchy(true);
  sceneRoot = std::make_unique<Node>(*this, "");
  sceneRoot->RefreshActiveInHierarchy(true);
}

World::~World() {
  // Hooks run over both trees before either is freed, so a scene behaviour's hook can still reach
  // persistent nodes.
  for (Node* root : {sceneRoot.get(), persistentRoot.get()}) {
    root->MarkDestroyed();
    EndLifeOf(*root);
  }
  // Freed here rather than by member destruction, which would destroy the update list and the
  // queues, declared after the roots, before the nodes that are still to be forgotten.
  sceneRoot.reset();
  persistentRoot.reset();
}

// Disables all behaviours of a node before destroying the first, then goes down to the children.
// The loops use indexes and re-read the size because a hook may add to these lists.
void World::EndLifeOf(Node& node) {
  for (std::size_t i = 0; i < node.Behaviours().size(); ++i) node.Behaviours()[i]->RunDisable();
  for (std::size_t i = 0; i < node.Behaviours().size(); ++i) node.Behaviours()[i]->RunDestroy();
  for (std::size_t i = 0; i < node.ChildCount(); ++i) EndLifeOf(*node.Child(i));
}

// A second call before the switch replaces the first request, whose onLoaded then never runs.
void World::LoadScene(std::string templateName, std::function<void()> onLoaded) {
  pendingScene = std::make_unique<PendingScene>(PendingScene{std::move(templateName), std::move(onLoaded)});
}

Node* World::Instantiate(std::string_view templateName, Node& parent) {
  // A counter rather than a flag, because a build may instantiate further templates: the inner
  // call goes from 1 to 2 and back to 1, so it wakes nothing, and the outer call reaches 0 and
  // wakes its finished tree.
  ++awakeDeferral;
  Node* root = templates.Build(*this, templateName, parent);
  --awakeDeferral;
  if (root && awakeDeferral == 0) Wake(*root);
  return root;
}

Node* World::Find(std::string_view path) const {
  if (Node* inScene = sceneRoot->Find(path)) return inScene;
  return persistentRoot->Find(path);
}

void World::Wake(Node& node) {
  if (awakeDeferral > 0 || !node.ActiveInHierarchy()) return;
  for (std::size_t i = 0; i < node.Behaviours().size(); ++i) {
    Behaviour& b = *node.Behaviours()[i];
    b.RunAwake();
    // Awake may have deactivated the node, so its state is read again before enabling.
    if (node.ActiveInHierarchy()) b.RunEnable();
  }
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    Node& child = *node.Child(i);
    if (child.ActiveInHierarchy()) Wake(child);
  }
}

void World::RegisterUpdate(Behaviour& behaviour) {
  // Serials start at 1, which leaves 0 to mean a behaviour that is not registered yet.
  behaviour.updateSerial = ++lastUpdateSerial;
  RefreshUpdateEntry(behaviour);
}

std::vector<World::UpdateEntry>::iterator World::UpdateEntryAt(std::uint64_t serial) {
  return std::lower_bound(updateList.begin(), updateList.end(), serial,
                          [](const UpdateEntry& e, std::uint64_t s) { return e.serial < s; });
}

// Brings the list in line with the behaviour's present state. With serials 3, 5, 9, disabling 5
// only nulls its entry, so indexes held by a running pass stay right; enabling it again before the
// sweep refills that entry, and after the sweep inserts a new one before 9.
void World::RefreshUpdateEntry(Behaviour& behaviour) {
  const bool wanted = behaviour.updateSerial != 0 && behaviour.IsActiveAndEnabled() &&
                      (!behaviour.started || behaviour.updates);
  if (wanted == behaviour.inUpdateList) return;
  behaviour.inUpdateList = wanted;
  const auto it = UpdateEntryAt(behaviour.updateSerial);
  const bool found = it != updateList.end() && it->serial == behaviour.updateSerial;
  if (!wanted) {
    if (found) it->behaviour = nullptr;
  } else if (found) {
    it->behaviour = &behaviour;
  } else {
    updateList.insert(it, UpdateEntry{behaviour.updateSerial, &behaviour});
    ++updateListInsertions;
  }
}

void World::QueueDestroy(Node& node) { nodesToDestroy.push_back(&node); }

void World::QueueDestroy(Behaviour& behaviour) { behavioursToDestroy.push_back(&behaviour); }

void World::Forget(Node& node) {
  // Nulled, not erased, so that DestroyQueued can keep walking the queue by index.
  std::replace(nodesToDestroy.begin(), nodesToDestroy.end(), &node, static_cast<Node*>(nullptr));
}

void World::Forget(Behaviour& behaviour) {
  if (behaviour.inUpdateList) {
    behaviour.inUpdateList = false;
    const auto it = UpdateEntryAt(behaviour.updateSerial);
    if (it != updateList.end() && it->serial == behaviour.updateSerial) it->behaviour = nullptr;
  }
  std::replace(behavioursToDestroy.begin(), behavioursToDestroy.end(), &behaviour, static_cast<Behaviour*>(nullptr));
  if (pressedHandler && dynamic_cast<PointerHandler*>(&behaviour) == pressedHandler) pressedHandler = nullptr;
  if (focusedInput && static_cast<Behaviour*>(focusedInput) == &behaviour) focusedInput = nullptr;
}

void World::Focus(InputField* field) {
  if (focusedInput == field) return;
  InputField* previous = focusedInput;
  // Set before the callback, so that OnFocusLost already sees the new field as the focused one.
  focusedInput = field;
  if (previous) previous->OnFocusLost();
}

void World::Frame() {
  scheduler.BeginFrame(clock.Now());
  input.BeginFrame();
  DispatchPointer();
  if (focusedInput) focusedInput->ApplyInput(input);
  scheduler.RunDueCalls();
  scheduler.ResumeTasks();
  UpdateBehaviours();
  scheduler.AdvanceTweens();
  scheduler.ResumeEndOfFrame();
  DestroyQueued();
  if (pendingScene) SwitchScene();
}

Micros World::NextWakeTime() const {
  const Micros now = scheduler.Now();
  if (input.HasQueuedInput() || pendingScene || !nodesToDestroy.empty() || !behavioursToDestroy.empty()) return now;
  for (const UpdateEntry& entry : updateList) {
    const Behaviour* b = entry.behaviour;
    if (!b || !b->IsActiveAndEnabled()) continue;
    // A started behaviour that has an Update but does not need every frame is still updated
    // whenever a frame runs; it just does not ask for one.
    if (!b->started || (b->updates && b->NeedsEveryFrame())) return now;
  }
  return scheduler.NextWakeTime();
}

void World::UpdateBehaviours() {
  // Behaviours created during the pass wait for the next frame; one enabled during the pass runs in
  // it when it comes later in creation order than the one running now.
  const std::uint64_t newestAtStart = lastUpdateSerial;
  std::uint64_t insertionsSeen = updateListInsertions;
  std::uint64_t lastVisited = 0;
  std::size_t i = 0;
  for (;;) {
    // An insertion shifts the entries, so the position is found again from the last visited
    // serial. With 2, 4, 6 and 4 running, enabling 3 moves the index from 2 to 3, so 6 is next and
    // 3 waits a frame; enabling 5 leaves the index at 2, so 5 runs next.
    if (insertionsSeen != updateListInsertions) {
      insertionsSeen = updateListInsertions;
      i = static_cast<std::size_t>(
          std::upper_bound(updateList.begin(), updateList.end(), lastVisited,
                           [](std::uint64_t serial, const UpdateEntry& e) { return serial < e.serial; }) -
          updateList.begin());
    }
    if (i >= updateList.size() || updateList[i].serial > newestAtStart) break;
    lastVisited = updateList[i].serial;
    Behaviour* b = updateList[i++].behaviour;
    if (!b || !b->IsActiveAndEnabled()) continue;
    if (!b->started) {
      b->started = true;
      b->Start();
      // Once started, a behaviour without Update has nothing more to do here; most behaviours
      // (every image and text) are of that kind, so they leave the list.
      RefreshUpdateEntry(*b);
      // Also covers a Start that disabled its own behaviour, which must not get an Update.
      if (!b->inUpdateList) continue;
    }
    b->Update();
  }
  // Swept only once the walk is over, since erasing would shift the index.
  std::erase_if(updateList, [](const UpdateEntry& e) { return e.behaviour == nullptr; });
}

void World::DestroyQueued() {
  // Hooks may queue more destruction, and freeing a node removes its descendants from the queue
  // (Forget), so the queues are walked by index until they are drained.
  for (std::size_t i = 0; i < behavioursToDestroy.size(); ++i) {
    Behaviour* b = behavioursToDestroy[i];
    if (!b) continue;
    b->RunDisable();
    b->RunDestroy();
    std::erase_if(b->GetNode().behaviours, [b](const auto& p) { return p.get() == b; });
  }
  behavioursToDestroy.clear();
  for (std::size_t i = 0; i < nodesToDestroy.size(); ++i) {
    Node* node = nodesToDestroy[i];
    if (!node) continue;
    nodesToDestroy[i] = nullptr;
    // Hooks run while the node is still attached, so they can reach its parents; the subtree is
    // freed when owned goes out of scope.
    EndLifeOf(*node);
    std::unique_ptr<Node> owned = node->DetachFromParent();
  }
  nodesToDestroy.clear();
}

void World::SwitchScene() {
  // Taken out first, so that a LoadScene call from a hook, an Awake or onLoaded is kept for the
  // next frame's switch.
  auto pending = std::move(pendingScene);
  sceneRoot->MarkDestroyed();
  for (std::size_t i = 0; i < sceneRoot->ChildCount(); ++i) nodesToDestroy.push_back(sceneRoot->Child(i));
  DestroyQueued();
  // The name and the new root are in place before the build, so waking behaviours see the new
  // scene.
  sceneName = pending->templateName;
  sceneRoot = std::make_unique<Node>(*this, "");
  sceneRoot->RefreshActiveInHierarchy(true);
  // A failed build leaves an empty scene, and onLoaded still runs.
  if (!Instantiate(pending->templateName, *sceneRoot)) {
    spdlog::error("scene '{}' could not be built", pending->templateName);
  }
  if (pending->onLoaded) pending->onLoaded();
}

std::vector<Node*> World::DrawList() const {
  std::vector<Node*> out;
  AppendDrawList(*sceneRoot, out);
  // Persistent nodes come last, so they are drawn, and hit, above the scene.
  AppendDrawList(*persistentRoot, out);
  return out;
}

Node* World::HitTestUi(Vec2 point) const {
  const std::vector<Node*> list = DrawList();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Node* node = *it;
    const Graphic* graphic = node->Get<Graphic>();
    if (!graphic || !graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
    if (node->WorldRect().Contains(point)) return node;
  }
  return nullptr;
}

Node* World::RaycastCollider(Vec2 point, std::string_view colliderTag) const {
  const std::vector<Node*> list = DrawList();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Node* node = *it;
    if (!node->collider || !node->collider->enabled || node->tag != colliderTag) continue;
    const Vec2 scale = node->WorldScale();
    // The offset keeps the sign of the scale, so a mirrored node mirrors its collider, while the
    // size must stay positive: scale -2 turns offset 10 into -20 and width 30 into 60.
    const Rect box{node->WorldPosition() + node->collider->offset * scale,
                   {node->collider->size.x * std::abs(scale.x), node->collider->size.y * std::abs(scale.y)}};
    if (box.Contains(point)) return node;
  }
  return nullptr;
}

PointerHandler* World::HandlerAt(Vec2 point) const {
  // Only the topmost graphic counts: if neither it nor an ancestor has a handler, the tap is
  // blocked and does not reach what lies beneath.
  for (Node* node = HitTestUi(point); node; node = node->Parent()) {
    for (const auto& b : node->Behaviours()) {
      if (!b->IsActiveAndEnabled()) continue;
      if (auto* handler = dynamic_cast<PointerHandler*>(b.get())) return handler;
    }
  }
  return nullptr;
}

void World::DispatchPointer() {
  for (const Input::PointerEvent& event : input.PointerEvents()) {
    switch (event.kind) {
      case Input::PointerEvent::Kind::Down: {
        pressedHandler = HandlerAt(event.position);
        pressPoint = event.position;
        dragging = false;
        // Pressing anything but an input field takes the focus away.
        if (!pressedHandler || !dynamic_cast<InputField*>(pressedHandler)) Focus(nullptr);
        if (pressedHandler) pressedHandler->OnPointerDown(event.position);
        break;
      }
      case Input::PointerEvent::Kind::Move: {
        if (!pressedHandler) break;
        // Measured from the press point, not the last event: a press at (100, 100) moved to (108,
        // 108) is about 11.3 away and still a tap, while (109, 109) is about 12.7 and a drag.
        if (!dragging && (event.position - pressPoint).Length() > DRAG_THRESHOLD) {
          dragging = true;
          // A drag that starts on a button inside a list scrolls the list instead.
          for (Node* node = &dynamic_cast<Behaviour*>(pressedHandler)->GetNode(); node; node = node->Parent()) {
            bool moved = false;
            for (const auto& b : node->Behaviours()) {
              auto* handler = dynamic_cast<PointerHandler*>(b.get());
              if (handler && handler->TakesDrag() && b->IsActiveAndEnabled()) {
                // The new handler gets its own down call at the original press point; the one that
                // loses the press hears neither up nor click. If no ancestor takes drags, the
                // pressed handler keeps the press.
                pressedHandler = handler;
                pressedHandler->OnPointerDown(pressPoint);
                moved = true;
                break;
              }
            }
            if (moved) break;
          }
        }
        if (dragging && pressedHandler) pressedHandler->OnPointerDrag(event.position, event.position - pressPoint);
        break;
      }
      case Input::PointerEvent::Kind::Up: {
        PointerHandler* pressed = std::exchange(pressedHandler, nullptr);
        if (!pressed) break;
        pressed->OnPointerUp(event.position);
        // A click needs a release over the same handler without a drag, even one that came back to
        // its start.
        if (!dragging && HandlerAt(event.position) == pressed) pressed->OnPointerClick();
        dragging = false;
        break;
      }
    }
  }
}

}  // namespace ludo
