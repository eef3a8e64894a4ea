#pragma once

#include <string>

namespace ludo {

// Where the program keeps the user's data: $XDG_DATA_HOME/ludo, else ~/.local/share/ludo.
[[nodiscard]] std::string DefaultDataDirectory();
// The shipped settings file and templates, found beside the program or in the source tree.
[[nodiscard]] std::string DefaultConfigFile();
[[nodiscard]] std::string AssetDirectory();
// Creates the folder and its parents with owner-only rights; false when that fails.
bool EnsureDirectory(const std::string& path);

}  // namespace ludo
