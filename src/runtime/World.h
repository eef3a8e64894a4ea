#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Input.h"
#include "runtime/Node.h"
#include "runtime/Scheduler.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

class BehaviourRegistry;
class InputField;
class PointerHandler;
class Resources;
class TemplateLibrary;

// The runtime of one program: clock, scheduler, input, the persistent root (objects that live
// across scenes) and the current scene's root, and the frame function that drives them all.
class World {
 public:
  static constexpr float SCREEN_WIDTH = 540;
  static constexpr float SCREEN_HEIGHT = 960;

  World(Clock& clock, TemplateLibrary& templates, BehaviourRegistry& registry, Resources& resources);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  [[nodiscard]] const Clock& GetClock() const { return clock; }
  [[nodiscard]] Scheduler& GetScheduler() { return scheduler; }
  [[nodiscard]] Input& GetInput() { return input; }
  [[nodiscard]] TemplateLibrary& Templates() { return templates; }
  [[nodiscard]] BehaviourRegistry& Registry() { return registry; }
  [[nodiscard]] Resources& GetResources() { return resources; }
  [[nodiscard]] ServiceRegistry& Services() { return services; }
  [[nodiscard]] const ServiceRegistry& Services() const { return services; }

  [[nodiscard]] Node& PersistentRoot() { return *persistentRoot; }
  [[nodiscard]] Node& SceneRoot() { return *sceneRoot; }
  [[nodiscard]] const std::string& SceneName() const { return sceneName; }

  // Replaces the scene at the end of this frame with a fresh tree of the template; onLoaded runs
  // once the new scene's behaviours are awake.
  void LoadScene(std::string templateName, std::function<void()> onLoaded = {});
  [[nodiscard]] bool IsSceneLoadPending() const { return pendingScene != nullptr; }

  // Builds a template under the parent and wakes its behaviours; nullptr (and a logged error)
  // when the template is unknown or malformed.
  Node* Instantiate(std::string_view templateName, Node& parent);

  // Looks a path up from the scene root, then from the persistent root.
  [[nodiscard]] Node* Find(std::string_view path) const;

  // Runs one frame at the clock's current time.
  void Frame();
  // The earliest time anything can happen: now when behaviours update every frame or input waits.
  [[nodiscard]] Micros NextWakeTime() const;

  // Nodes in the order they are drawn (active ones only); the last is on top.
  [[nodiscard]] std::vector<Node*> DrawList() const;
  // The topmost node whose graphic takes taps at the point, or nullptr.
  [[nodiscard]] Node* HitTestUi(Vec2 point) const;
  // The topmost node with an enabled collider of that tag at the point, or nullptr.
  [[nodiscard]] Node* RaycastCollider(Vec2 point, std::string_view colliderTag) const;
  // The control (button, field, list) that a tap at the point goes to, or nullptr.
  [[nodiscard]] PointerHandler* HandlerAt(Vec2 point) const;

  [[nodiscard]] InputField* FocusedInput() const { return focusedInput; }
  void Focus(InputField* field);

  // Book-keeping called by nodes and behaviours.
  void RegisterUpdate(Behaviour& behaviour);
  // Puts the behaviour on the per-frame list or takes it off, after a change of its activity,
  // enabled flag, destruction or start.
  void RefreshUpdateEntry(Behaviour& behaviour);
  void QueueDestroy(Node& node);
  void QueueDestroy(Behaviour& behaviour);
  void Forget(Node& node);
  void Forget(Behaviour& behaviour);
  void Wake(Node& node);

 private:
  struct PendingScene;
  struct UpdateEntry {
    std::uint64_t serial = 0;
    Behaviour* behaviour = nullptr;
  };

  void DispatchPointer();
  void UpdateBehaviours();
  // The entry of that serial, or where it would go.
  std::vector<UpdateEntry>::iterator UpdateEntryAt(std::uint64_t serial);
  void DestroyQueued();
  static void EndLifeOf(Node& node);
  void SwitchScene();

  Clock& clock;
  TemplateLibrary& templates;
  BehaviourRegistry& registry;
  Resources& resources;
  Scheduler scheduler;
  Input input;
  ServiceRegistry services;

  std::unique_ptr<Node> persistentRoot;
  std::unique_ptr<Node> sceneRoot;
  std::string sceneName;
  std::unique_ptr<PendingScene> pendingScene;

  // The behaviours a frame must visit: active and enabled, and not yet started or with an Update of
  // their own. Kept in creation order by serial; most of a scene (inactive panels, started images)
  // is off the list, so the per-frame passes stay short. A removed entry keeps its serial with a
  // null behaviour until the end of the next pass, so a behaviour re-enabled meanwhile takes its
  // old place back.
  std::vector<UpdateEntry> updateList;
  std::uint64_t lastUpdateSerial = 0;
  std::uint64_t updateListInsertions = 0;  // lets a pass notice entries inserted under it
  std::vector<Node*> nodesToDestroy;
  std::vector<Behaviour*> behavioursToDestroy;
  int awakeDeferral = 0;  // while a template is built, Awake waits for the whole tree

  PointerHandler* pressedHandler = nullptr;
  Vec2 pressPoint;
  bool dragging = false;
  InputField* focusedInput = nullptr;
};

}  // namespace ludo
