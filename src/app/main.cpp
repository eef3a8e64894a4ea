/*
 * Parses the command line and picks one of three ways to go: the sim command, printing the
 * version, or the game itself. The first two return before the game's files are looked up, so they
 * work without them.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "app/DesktopApp.h"
#include "app/SimCommand.h"
#include "host/AppPaths.h"
#include "runtime/Version.h"

int main(int argc, char** argv) {
  CLI::App cli{"Ludo: the game client"};
  // The options below are bound to these variables by reference and filled in by parse, so nothing
  // may read them earlier.
  ludo::DesktopApp::Options options;
  bool showVersion = false;
  cli.add_flag("--version", showVersion, "Print the version and exit");
  cli.add_option("--data-dir", options.dataDir, "Folder for preferences, credentials and the log");
  cli.add_option("--config", options.configFile, "Settings file (server addresses and other settings)");
  cli.add_option("--script", options.scriptFile, "Run a scripted session (tap, type, wait, back, shot) and exit");
  cli.add_option("--screenshot", options.screenshotFile, "Write a PNG of the screen at the end and exit");
  cli.add_flag("--manual-clock", options.manualClock, "Advance time by exactly 1/60 s per frame");
  cli.add_flag("--software-renderer", options.softwareRenderer, "Draw without the graphics card");
  // The range is checked only when the option is given; otherwise the field keeps its default.
  cli.add_option("--start-practice", options.startPractice,
                 "After the first frame, start a practice match of this many seats against the computer")
      ->check(CLI::Range(2, 4));
  cli.add_option("--first-frame-fd", options.firstFrameFd,
                 "Write one byte to this open file descriptor once the first frame is on screen")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--mark-fd", options.markFd,
                 "At each mark of the script, write the CPU time used so far (microseconds, a line) to this descriptor")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--frame-times", options.frameTimesFile,
                 "At the end, write the CPU time of every frame in milliseconds to this file, one a line");
  // Gets the parser before parse runs, and is asked afterwards whether it was chosen.
  ludo::SimCommand sim(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Asking for help also arrives here, since CLI11 reports it as a ParseError.
    return sim.OnParseError(cli, error, argc, argv);
  }
  if (sim.Chosen()) return sim.Run();

  if (showVersion) {
    std::printf("ludo %s\n", ludo::VERSION);
    return 0;
  }
  // Without its templates the program could only open an empty window; it says where it looked.
  const ludo::ShippedData shipped = ludo::FindShippedData();
  // Lists every folder tried, then ends with status 1 before a window is opened.
  if (!shipped.Found()) {
    std::fprintf(stderr, "ludo: the game's files (assets/templates and config/default.json) were not found; looked in:\n");
    for (const std::string& folder : shipped.searched) std::fprintf(stderr, "  %s\n", folder.c_str());
    std::fprintf(stderr, "Reinstall the game, or set LUDO_HOME to the folder that holds assets/ and config/.\n");
    return 1;
  }
  options.assetDirectory = shipped.AssetDirectory();
  // Only empty values are filled in, so a path from the command line wins over the default.
  if (options.dataDir.empty()) options.dataDir = ludo::DefaultDataDirectory();
  if (options.configFile.empty()) options.configFile = shipped.ConfigFile();
  return ludo::DesktopApp(options).Run();
}
