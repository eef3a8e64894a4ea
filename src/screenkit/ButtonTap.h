#pragma once

namespace ludo {

class ServiceRegistry;

// The click every button handler of both scenes plays.
void PlayClick(const ServiceRegistry& services);

// Whether a tap that the lock ignores still clicks: the menu's buttons stay silent, the in-game
// top bar, the result screens and the registration forms click before they look at the lock.
enum class LockedTap { Silent, Clicks };

// The start of every button handler of either scene: a tap while the scene's buttons are locked
// is ignored ("Button is lock"); otherwise the click plays and the lock is taken. False when the
// tap is ignored.
bool TakeButtonTap(const ServiceRegistry& services, LockedTap locked = LockedTap::Silent);

}  // namespace ludo
