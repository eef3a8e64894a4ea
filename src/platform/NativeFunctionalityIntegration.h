#pragma once

#include <string_view>

#include "runtime/Behaviour.h"

namespace ludo {

class World;

// The device services the screens use through one shared object.
class NativeFunctionalityIntegration : public Behaviour {
 public:
  static NativeFunctionalityIntegration* instance;

  // The shared object, created on the persistent root on first use.
  static NativeFunctionalityIntegration& Instance(World& world);

  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void showToastMessage(std::string_view text);
};

}  // namespace ludo
