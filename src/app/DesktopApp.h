#pragma once

#include <memory>
#include <string>

#include "runtime/Event.h"

namespace ludo {

class World;

// The desktop program: the window, the main loop and the host adapters wired to the runtime.
class DesktopApp {
 public:
  struct Options {
    std::string dataDir;
    std::string configFile;
    std::string assetDirectory;  // holds templates/
    std::string scriptFile;      // a scripted session to run instead of waiting for the user
    std::string screenshotFile;  // a PNG written after the script (or the first frame) and the program ends
    bool manualClock = false;    // every frame advances the clock by exactly one 60th of a second
    bool softwareRenderer = false;
    int startPractice = 0;       // 2 to 4: a practice match of that many seats starts after the first frame
    int firstFrameFd = -1;       // one byte is written here once the first frame is on screen
    int markFd = -1;             // each script mark writes the process's CPU time here, a line of microseconds
    std::string frameTimesFile;  // the CPU time of every frame, in milliseconds, one a line, written at the end
  };

  explicit DesktopApp(Options options);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Raised once when the program is asked to end (window closed, interrupt, script done),
  // while the world still runs, so that the game can stop its match and flush its store.
  Event<> onQuit;

  [[nodiscard]] World& GetWorld();

  // Runs until the window is closed, the process is interrupted or the script ends; returns the
  // exit status.
  int Run();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  bool sdlStarted = false;
};

}  // namespace ludo
