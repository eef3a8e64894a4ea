#pragma once

#include <memory>
#include <string>

namespace ludo {

// The desktop program: the window, the main loop and the host adapters wired to the runtime.
class DesktopApp {
 public:
  struct Options {
    std::string dataDir;
    std::string configFile;
  };

  explicit DesktopApp(Options options);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Runs until the window is closed or the process is interrupted; returns the exit status.
  int Run();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace ludo
