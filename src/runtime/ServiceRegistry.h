#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ludo {

// The host services (store, network, HTTP, ...) the program was started with, looked up by type.
// The app wires the real adapters in, a test its doubles; the Parts only ask.
class ServiceRegistry {
 public:
  template <typename T>
  void Provide(T& service) {
    const std::size_t slot = SlotOf<std::remove_cv_t<T>>();
    if (slot >= services.size()) services.resize(slot + 1, nullptr);
    services[slot] = &service;
  }
  template <typename T>
  void Withdraw() {
    const std::size_t slot = SlotOf<std::remove_cv_t<T>>();
    if (slot < services.size()) services[slot] = nullptr;
  }
  template <typename T>
  [[nodiscard]] T* Find() const {
    const std::size_t slot = SlotOf<std::remove_cv_t<T>>();
    return slot < services.size() ? static_cast<T*>(services[slot]) : nullptr;
  }
  // A service that was never provided is a wiring fault of the program, found by its first test.
  template <typename T>
  [[nodiscard]] T& Get() const {
    T* service = Find<T>();
    if (!service) {
      std::fprintf(stderr, "fatal: no %s was provided to the runtime\n", typeid(T).name());
      std::abort();
    }
    return *service;
  }

 private:
  // Every service type gets a small number of its own on first use, so that a lookup (the match
  // asks for its state many times a frame) is an index rather than a search by type name.
  static std::size_t NextSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
  }
  template <typename T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
  }

  std::vector<void*> services;
};

}  // namespace ludo
