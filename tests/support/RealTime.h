#pragma once

#include "support/TestApp.h"

namespace ludo {

// Makes the app's manual clock keep pace with the wall clock from now on (each frame waits for
// real time to catch up, or jumps ahead when the frame came late), so that the app can talk to
// real servers whose answers take real time. Idle frames are no longer skipped.
void FollowRealTime(TestApp& app);

}  // namespace ludo
