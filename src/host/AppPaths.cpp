#include "host/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace ludo {

namespace fs = std::filesystem;

namespace {
fs::path ExecutableDirectory() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path(".") : exe.parent_path();
}

// The installed layout puts config/ and assets/ next to the program's folder; a build tree puts
// them two levels up (build/<configuration>/ludo). LUDO_HOME overrides both.
fs::path ProjectDirectory() {
  if (const char* home = std::getenv("LUDO_HOME"); home && *home) return home;
  const fs::path exeDir = ExecutableDirectory();
  for (fs::path candidate : {exeDir, exeDir.parent_path(), exeDir.parent_path().parent_path(),
                             exeDir.parent_path().parent_path().parent_path()}) {
    std::error_code error;
    if (fs::exists(candidate / "config" / "default.json", error)) return candidate;
  }
#ifdef LUDO_SOURCE_DIR
  return LUDO_SOURCE_DIR;
#else
  return exeDir;
#endif
}
}  // namespace

std::string DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "ludo").string();
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".local" / "share" / "ludo").string();
  }
  return (fs::current_path() / ".ludo").string();
}

std::string DefaultConfigFile() { return (ProjectDirectory() / "config" / "default.json").string(); }

std::string AssetDirectory() { return (ProjectDirectory() / "assets").string(); }

bool EnsureDirectory(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) return false;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
  return fs::is_directory(path, error);
}

}  // namespace ludo
