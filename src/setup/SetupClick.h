#pragma once

namespace ludo {

// The click of a setup control; controls that act even while the menu's buttons are locked play
// it themselves, the others get it from TakeMenuButtonTap.
void PlaySetupClick();

}  // namespace ludo
