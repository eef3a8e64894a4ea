#pragma once

namespace ludo {

class ServiceRegistry;

// The click every button handler of both scenes plays.
void PlayClick(const ServiceRegistry& services);

// The common start of a button handler in either scene: a tap while the scene's buttons are locked
// is ignored ("Button is lock"); otherwise the click plays and the lock is taken. False when
// ignored.
bool TakeButtonTap(const ServiceRegistry& services);

}  // namespace ludo
