#pragma once

#include <string>
#include <vector>

namespace ludo {

// Where the program keeps the user's data: $XDG_DATA_HOME/ludo, else ~/.local/share/ludo.
[[nodiscard]] std::string DefaultDataDirectory();

// The folder of the shipped templates (assets/) and settings (config/default.json): LUDO_HOME
// when it is set, else found from the program's own location, in the installed layout
// (<prefix>/bin/ludo beside <prefix>/share/ludo) or in a build tree (build/<configuration>/ludo,
// its tests and benchmarks a level deeper). `searched` lists every folder looked at, in order.
struct ShippedData {
  std::string directory;  // empty when none of the folders holds them
  std::vector<std::string> searched;

  [[nodiscard]] bool Found() const { return !directory.empty(); }
  [[nodiscard]] std::string ConfigFile() const { return directory + "/config/default.json"; }
  [[nodiscard]] std::string AssetDirectory() const { return directory + "/assets"; }
};
[[nodiscard]] ShippedData FindShippedData();

// Creates the folder and its parents with owner-only rights; false when that fails.
bool EnsureDirectory(const std::string& path);

}  // namespace ludo
