#pragma once

#include <string>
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
  // On the desktop the room code's invitation goes to the clipboard, and a toast says so.
  void ShareRoomCode(const std::string& roomCode);

  static constexpr const char* ROOM_CODE_COPIED = "Room code copied, paste it to your friends";
  static constexpr const char* ROOM_CODE_NOT_COPIED = "The room code could not be copied";
  [[nodiscard]] static std::string RoomCodeShareText(const std::string& webAddress, const std::string& roomCode);
};

}  // namespace ludo
