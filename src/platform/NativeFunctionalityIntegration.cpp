/*
 * Shows toasts and puts room-code invitations on the clipboard. Instance() finds the shared object
 * through the world's service registry, which Awake enters and OnDestroy leaves, and adds a new
 * one when none is registered. ShareRoomCode reports its outcome through showToastMessage.
 */
#include "platform/NativeFunctionalityIntegration.h"

#include <spdlog/spdlog.h>

#include "host/Clipboard.h"
#include "host/Toast.h"
#include "net/ServerAddresses.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

NativeFunctionalityIntegration* NativeFunctionalityIntegration::instance = nullptr;

NativeFunctionalityIntegration& NativeFunctionalityIntegration::Instance(World& world) {
  // Asks the registry of the given world, not the static `instance`, which could belong to another
  // world.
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
  // Left alone when another object has put itself there since.
  if (instance == this) instance = nullptr;
}

void NativeFunctionalityIntegration::showToastMessage(std::string_view text) {
  GetWorld().Services().Get<Toast>().Show(text);
}

std::string NativeFunctionalityIntegration::RoomCodeShareText(const std::string& webAddress, const std::string& roomCode) {
  return "Get the Ludo Tessaro application to play with your friends and family! Please install from " + webAddress +
         " My Room Code is " + roomCode;
}

void NativeFunctionalityIntegration::ShareRoomCode(const std::string& roomCode) {
  ServiceRegistry& services = GetWorld().Services();
  // A missing clipboard is an expected case and ends in the same toast as an empty room code or a
  // failed copy.
  Clipboard* clipboard = services.Find<Clipboard>();
  if (roomCode.empty() || !clipboard) {
    spdlog::warn("share: no room code or no clipboard to share it through");
    showToastMessage(ROOM_CODE_NOT_COPIED);
    return;
  }
  const std::string text = RoomCodeShareText(ServerAddresses::Of(services).GAME_PORTAL_URL(), roomCode);
  showToastMessage(clipboard->SetText(text) ? ROOM_CODE_COPIED : ROOM_CODE_NOT_COPIED);
}

}  // namespace ludo
