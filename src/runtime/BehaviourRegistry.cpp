#include "runtime/BehaviourRegistry.h"

namespace ludo {

Behaviour* BehaviourRegistry::Create(std::string_view name, Node& node) const {
  auto it = factories.find(name);
  if (it == factories.end()) return nullptr;
  return &it->second(node);
}

}  // namespace ludo
