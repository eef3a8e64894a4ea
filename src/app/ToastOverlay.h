#pragma once

#include <string_view>

#include "host/Toast.h"
#include "runtime/Scheduler.h"

namespace ludo {

class Node;
class World;

// The desktop toast: a dark rounded strip with the text near the bottom of the screen, on the
// persistent root so that it stays over every scene and across scene switches. It never takes
// taps, and a new text replaces the one showing and starts its time again.
class ToastOverlay final : public Toast {
 public:
  static constexpr double SHOW_SECONDS = 2.0;
  static constexpr const char* NODE_NAME = "Toast";

  // The overlay must outlive the world: its pending hide call is the world's to drop.
  explicit ToastOverlay(World& target) : world(target) {}
  ToastOverlay(const ToastOverlay&) = delete;
  ToastOverlay& operator=(const ToastOverlay&) = delete;

  void Show(std::string_view text) override;

 private:
  Node& Strip();

  World& world;
  Node* strip = nullptr;
  CallId hideCall = 0;
};

}  // namespace ludo
