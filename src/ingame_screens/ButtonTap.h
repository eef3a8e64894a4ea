#pragma once

namespace ludo {

// The common start of an in-game picker's button handler: a tap while the scene's buttons are
// locked is ignored; otherwise the click plays and the lock is taken. False when ignored.
bool TakeButtonTap();

}  // namespace ludo
