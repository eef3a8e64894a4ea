#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "runtime/Node.h"

namespace ludo {

// Maps the behaviour names used in templates to the classes that implement them. Each subsystem
// registers its classes explicitly at start-up.
class BehaviourRegistry {
 public:
  using Factory = std::function<Behaviour&(Node&)>;

  template <typename T>
  void Register(std::string name) {
    factories[std::move(name)] = [](Node& node) -> Behaviour& { return node.Add<T>(); };
  }
  void Register(std::string name, Factory factory) { factories[std::move(name)] = std::move(factory); }

  [[nodiscard]] bool Has(std::string_view name) const { return factories.find(name) != factories.end(); }
  // Attaches a new behaviour of the named class; nullptr when the name is unknown.
  Behaviour* Create(std::string_view name, Node& node) const;

 private:
  std::map<std::string, Factory, std::less<>> factories;
};

}  // namespace ludo
