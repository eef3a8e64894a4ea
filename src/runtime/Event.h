#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ludo {

// One handler's place in an event, held by whoever subscribed: the handler is called until the
// subscription is reset or destroyed. The event and the subscription may end in either order.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept : cancel(std::exchange(other.cancel, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel = std::exchange(other.cancel, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto run = std::exchange(cancel, nullptr)) run();
  }
  [[nodiscard]] bool Active() const { return cancel != nullptr; }

 private:
  template <typename...>
  friend class Event;
  explicit Subscription(std::function<void()> onCancel) : cancel(std::move(onCancel)) {}
  std::function<void()> cancel;
};

// A multicast event. Handlers subscribed while the event is being raised take effect from the next
// raise; a handler removed mid-raise is not called. A behaviour subscribes through
// Behaviour::Listen, which keeps the subscription until the behaviour goes.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // An event belongs to one object; its subscribers hold on to that one.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Subscription Subscribe(Handler handler) {
    if (!state) state = std::make_shared<State>();
    const std::uint64_t token = ++state->lastToken;
    state->handlers.push_back({token, std::make_shared<Handler>(std::move(handler))});
    return Subscription([weak = std::weak_ptr<State>(state), token] {
      if (const std::shared_ptr<State> alive = weak.lock())
        std::erase_if(alive->handlers, [token](const Entry& e) { return e.token == token; });
    });
  }

  void Invoke(Args... args) {
    if (!state || state->handlers.empty()) return;
    // Held for the whole raise, so that a handler that destroys the event's owner ends it safely.
    const std::shared_ptr<State> raising = state;
    const std::vector<Entry> snapshot = raising->handlers;
    for (const Entry& entry : snapshot) {
      if (IsSubscribed(*raising, entry.token)) (*entry.handler)(args...);
    }
  }

  [[nodiscard]] std::size_t Count() const { return state ? state->handlers.size() : 0; }

 private:
  struct Entry {
    std::uint64_t token;
    std::shared_ptr<Handler> handler;  // shared so that a raise in progress keeps it alive
  };
  struct State {
    std::vector<Entry> handlers;
    std::uint64_t lastToken = 0;
  };

  static bool IsSubscribed(const State& s, std::uint64_t token) {
    for (const Entry& e : s.handlers)
      if (e.token == token) return true;
    return false;
  }

  std::shared_ptr<State> state;  // made on the first subscription: most buttons never get one
};

}  // namespace ludo
