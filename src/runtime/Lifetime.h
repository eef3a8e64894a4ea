#pragma once

#include <memory>
#include <utility>

namespace ludo {

// A weak view of an owner's life (a behaviour's or a node's): code that calls back later keeps one
// and delivers only while the owner lives. An empty handle belongs to nobody and is never alive, so
// a callback can only be delivered when someone owns it.
class LifeHandle {
 public:
  LifeHandle() = default;

  [[nodiscard]] bool Alive() const { return !token.expired(); }

  // A function that runs `fn` with the arguments it is called with while the owner lives, and
  // does nothing once the owner is gone.
  template <typename F>
  [[nodiscard]] auto Guard(F fn) const {
    return [life = *this, fn = std::move(fn)](auto&&... args) mutable {
      if (life.Alive()) fn(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  friend class Lifetime;
  explicit LifeHandle(std::weak_ptr<const char> t) : token(std::move(t)) {}
  std::weak_ptr<const char> token;
};

// Held by an owner for as long as it exists; the handles it gave out see it end with it. The token
// is made on the first request for a handle, so owners that never give one out cost nothing.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  [[nodiscard]] LifeHandle Handle() const {
    if (!token) token = std::make_shared<const char>('\0');
    return LifeHandle(token);
  }
  // Ends the life early (when the owner is torn down before its memory goes).
  void End() { token.reset(); }

 private:
  mutable std::shared_ptr<const char> token;
};

}  // namespace ludo
