#include "platform/NativeFunctionalityIntegration.h"

#include "host/Toast.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

NativeFunctionalityIntegration* NativeFunctionalityIntegration::instance = nullptr;

NativeFunctionalityIntegration& NativeFunctionalityIntegration::Instance(World& world) {
  if (auto* existing = world.Services().Find<NativeFunctionalityIntegration>()) return *existing;
  Node& node = world.PersistentRoot().AddChild("NativeFunctionalityIntegration");
  return node.Add<NativeFunctionalityIntegration>();
}

void NativeFunctionalityIntegration::Awake() {
  instance = this;
  Services().Provide<NativeFunctionalityIntegration>(*this);
}

void NativeFunctionalityIntegration::OnDestroy() {
  Services().Withdraw<NativeFunctionalityIntegration>(*this);
  if (instance == this) instance = nullptr;
}

void NativeFunctionalityIntegration::showToastMessage(std::string_view text) {
  GetWorld().Services().Get<Toast>().Show(text);
}

}  // namespace ludo
