#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <typeindex>

namespace ludo {

// The host services (store, network, HTTP, ...) the program was started with, looked up by type.
// The app wires the real adapters in, a test its doubles; the Parts only ask.
class ServiceRegistry {
 public:
  template <typename T>
  void Provide(T& service) {
    services[std::type_index(typeid(T))] = &service;
  }
  template <typename T>
  void Withdraw() {
    services.erase(std::type_index(typeid(T)));
  }
  template <typename T>
  [[nodiscard]] T* Find() const {
    auto it = services.find(std::type_index(typeid(T)));
    return it == services.end() ? nullptr : static_cast<T*>(it->second);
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
  std::map<std::type_index, void*> services;
};

}  // namespace ludo
