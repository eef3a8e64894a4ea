#include "runtime/Behaviour.h"

#include <spdlog/spdlog.h>

#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

Behaviour::~Behaviour() {
  life.End();
  subscriptions.clear();
  if (!node) return;
  node->GetWorld().GetScheduler().ReleaseOwner(this);
  node->GetWorld().Forget(*this);
}

void Behaviour::Configure(const TemplateProps&) {}

World& Behaviour::GetWorld() const { return node->GetWorld(); }

Scheduler& Behaviour::GetScheduler() const { return node->GetWorld().GetScheduler(); }

ServiceRegistry& Behaviour::Services() const { return node->GetWorld().Services(); }

void Behaviour::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (node) node->GetWorld().RefreshUpdateEntry(*this);
  if (!node || !node->ActiveInHierarchy() || !awoken) return;
  if (enabled) {
    RunEnable();
  } else {
    RunDisable();
  }
}

bool Behaviour::IsActiveAndEnabled() const { return enabled && !destroyed && node && node->ActiveInHierarchy(); }

void Behaviour::Destroy() {
  if (destroyed) return;
  destroyed = true;
  GetWorld().RefreshUpdateEntry(*this);
  GetWorld().QueueDestroy(*this);
}

void Behaviour::RunAwake() {
  if (awoken || destroyed) return;
  awoken = true;
  Awake();
}

void Behaviour::RunEnable() {
  if (enabledCalled || !enabled || destroyed) return;
  enabledCalled = true;
  OnEnable();
}

void Behaviour::RunDisable() {
  if (!enabledCalled) return;
  enabledCalled = false;
  OnDisable();
}

void Behaviour::RunDestroy() {
  if (destroyHookCalled) return;
  destroyHookCalled = true;
  OnDestroy();
}

TaskHandle Behaviour::StartTask(Task task) {
  // Like a game engine's coroutines, a task cannot start on an inactive object.
  if (!node || !node->ActiveInHierarchy() || destroyed) {
    spdlog::warn("task not started: behaviour on '{}' is inactive", node ? node->Name() : "?");
    return {};
  }
  return GetScheduler().StartTask(this, std::move(task));
}

void Behaviour::StopTask(TaskHandle& handle) {
  if (handle.Valid()) GetScheduler().StopTask(handle);
  handle = {};
}

void Behaviour::StopAllTasks() { GetScheduler().StopTasks(this); }

CallId Behaviour::Invoke(double delay, std::function<void()> fn) {
  return GetScheduler().Invoke(this, delay, std::move(fn));
}

CallId Behaviour::InvokeRepeating(double delay, double interval, std::function<void()> fn) {
  return GetScheduler().InvokeRepeating(this, delay, interval, std::move(fn));
}

void Behaviour::CancelInvoke(CallId id) { GetScheduler().Cancel(id); }

void Behaviour::CancelInvoke() { GetScheduler().CancelCalls(this); }

bool Behaviour::IsInvoking() const { return GetScheduler().IsInvoking(this); }

}  // namespace ludo
