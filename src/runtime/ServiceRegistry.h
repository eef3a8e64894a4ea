#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ludo {

// What one world's code finds of its host and of its other parts, looked up by type: the host
// services (store, network, HTTP, ...) the program was started with, wired in by the app or by a
// test with its doubles, and the contracts each part provides while it exists.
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
  // Withdraws the service of that type only while it is this one, so that a part going away does
  // not take a successor's place with it.
  template <typename T>
  void Withdraw(const T& service) {
    if (Find<T>() == &service) Withdraw<T>();
  }
  template <typename T>
  [[nodiscard]] T* Find() const {
    const std::size_t slot = SlotOf<std::remove_cv_t<T>>();
    return slot < services.size() ? static_cast<T*>(services[slot]) : nullptr;
  }
  // For code that reaches another part: nullptr when the part is not there (a test world without
  // the menu, a scene switch under way), said once per type in the log, and the caller carries on
  // with its safe default.
  template <typename T>
  [[nodiscard]] T* Lookup() const {
    T* service = Find<T>();
    if (!service) ReportMissing(SlotOf<std::remove_cv_t<T>>(), typeid(T).name());
    return service;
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

  void ReportMissing(std::size_t slot, const char* mangledName) const;

  std::vector<void*> services;
  mutable std::vector<bool> reported;  // by slot: a missing service was already logged
};

}  // namespace ludo
