#pragma once

namespace ludo {

// The common start of a menu button handler: a tap while the menu's buttons are locked is
// ignored ("Button is lock"); otherwise the click plays and the lock is taken. False when ignored.
bool TakeMenuButtonTap();

}  // namespace ludo
