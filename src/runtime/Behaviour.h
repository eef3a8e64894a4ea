#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "runtime/Event.h"
#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"
#include "runtime/Task.h"

namespace ludo {

class Node;
class ServiceRegistry;
class TemplateProps;
class World;

// A piece of behaviour attached to a node, with the lifecycle of a game engine component:
// Awake when it first becomes active, OnEnable/OnDisable with activity, Start before its first
// Update, OnDestroy when it goes. Tasks, delayed calls and tweens it starts end with it, and so do
// its event subscriptions and every callback it hands out through Owned or its Life().
class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Properties given to the behaviour by a template, before Awake.
  virtual void Configure(const TemplateProps& props);
  // Whether Update has work in a frame with no input; input-driven behaviours say no, so that a
  // headless run may jump over idle frames.
  [[nodiscard]] virtual bool NeedsEveryFrame() const { return true; }

  [[nodiscard]] Node& GetNode() const { return *node; }
  [[nodiscard]] World& GetWorld() const;
  [[nodiscard]] Scheduler& GetScheduler() const;
  // The world's services, where the other parts' contracts are found.
  [[nodiscard]] ServiceRegistry& Services() const;
  [[nodiscard]] bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  [[nodiscard]] bool IsActiveAndEnabled() const;
  [[nodiscard]] bool IsDestroyed() const { return destroyed; }
  // Removes this behaviour from its node at the end of the frame.
  void Destroy();

  TaskHandle StartTask(Task task);
  void StopTask(TaskHandle& handle);
  void StopAllTasks();
  CallId Invoke(double delay, std::function<void()> fn);
  CallId InvokeRepeating(double delay, double interval, std::function<void()> fn);
  void CancelInvoke(CallId id);
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking() const;

  // This behaviour's life, for code that calls back later (requests, downloads, message actions).
  [[nodiscard]] LifeHandle Life() const { return life.Handle(); }
  // A callback that runs only while this behaviour exists.
  template <typename F>
  [[nodiscard]] auto Owned(F fn) const {
    return Life().Guard(std::move(fn));
  }
  // Subscribes the handler to the event until this behaviour goes.
  template <typename... Args, typename F>
  void Listen(Event<Args...>& event, F handler) {
    subscriptions.push_back(event.Subscribe(std::move(handler)));
  }

 private:
  friend class Node;
  friend class World;

  void RunAwake();
  void RunEnable();
  void RunDisable();
  void RunDestroy();

  Node* node = nullptr;
  bool enabled = true;
  bool updates = false;
  bool awoken = false;
  bool started = false;
  bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed = false;
  bool destroyHookCalled = false;
  bool inUpdateList = false;
  std::uint64_t updateSerial = 0;  // creation order among the world's behaviours
  Lifetime life;
  std::vector<Subscription> subscriptions;
};

}  // namespace ludo
