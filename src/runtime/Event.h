#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ludo {

using SubscriptionToken = std::uint64_t;

// A multicast event. Handlers subscribed or removed while the event is being raised take effect
// from the next raise; a handler removed mid-raise is not called.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionToken Subscribe(Handler handler) {
    SubscriptionToken token = ++lastToken;
    handlers.push_back({token, std::make_shared<Handler>(std::move(handler))});
    return token;
  }

  void Unsubscribe(SubscriptionToken token) {
    std::erase_if(handlers, [token](const Entry& e) { return e.token == token; });
  }

  void Invoke(Args... args) {
    auto snapshot = handlers;
    for (const Entry& entry : snapshot) {
      if (IsSubscribed(entry.token)) (*entry.handler)(args...);
    }
  }

  [[nodiscard]] bool IsSubscribed(SubscriptionToken token) const {
    for (const Entry& e : handlers)
      if (e.token == token) return true;
    return false;
  }

  [[nodiscard]] std::size_t Count() const { return handlers.size(); }
  void Clear() { handlers.clear(); }

 private:
  struct Entry {
    SubscriptionToken token;
    std::shared_ptr<Handler> handler;  // shared so that a raise in progress keeps it alive
  };
  std::vector<Entry> handlers;
  SubscriptionToken lastToken = 0;
};

}  // namespace ludo
