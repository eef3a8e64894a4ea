#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "app/DesktopApp.h"
#include "host/AppPaths.h"
#include "runtime/Version.h"

int main(int argc, char** argv) {
  CLI::App cli{"Ludo: the game client"};
  std::string dataDir;
  std::string configFile;
  bool showVersion = false;
  cli.add_flag("--version", showVersion, "Print the version and exit");
  cli.add_option("--data-dir", dataDir, "Folder for preferences, credentials and the log");
  cli.add_option("--config", configFile, "Settings file (server addresses and other settings)");
  CLI11_PARSE(cli, argc, argv);

  if (showVersion) {
    std::printf("ludo %s\n", ludo::VERSION);
    return 0;
  }
  ludo::DesktopApp::Options options;
  options.dataDir = dataDir.empty() ? ludo::DefaultDataDirectory() : dataDir;
  options.configFile = configFile.empty() ? ludo::DefaultConfigFile() : configFile;
  return ludo::DesktopApp(options).Run();
}
