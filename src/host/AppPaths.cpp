/*
 * Works out where the user's data goes and where the shipped files are, from environment variables
 * and the program's own location. FindShippedData builds an ordered list of candidate folders and
 * takes the first that HoldsShippedData accepts, recording each one it tried. DefaultDataDirectory
 * only computes a path; EnsureDirectory is what creates a folder on disk.
 */
#include "host/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace ludo {

namespace fs = std::filesystem;

namespace {
// The installed data folder seen from the program's folder; the build sets it from its install
// directories.
#ifdef LUDO_INSTALLED_DATA
constexpr const char* INSTALLED_DATA = LUDO_INSTALLED_DATA;
#else
constexpr const char* INSTALLED_DATA = "../share/ludo";
#endif

// Linux exposes the running program as this link. An empty path on failure tells FindShippedData
// to add no candidates.
fs::path ExecutableDirectory() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : exe.parent_path();
}

// Both the templates and the settings file must be there, so a folder with just one of them is
// passed over.
bool HoldsShippedData(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder / "assets" / "templates", error) &&
         fs::is_regular_file(folder / "config" / "default.json", error);
}
}  // namespace

std::string DefaultDataDirectory() {
  // A variable that is set but empty counts as unset, here and for HOME and LUDO_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "ludo").string();
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".local" / "share" / "ludo").string();
  }
  return (fs::current_path() / ".ludo").string();
}

ShippedData FindShippedData() {
  std::vector<fs::path> candidates;
  if (const char* home = std::getenv("LUDO_HOME"); home && *home) {
    // LUDO_HOME excludes the other places: when it is set and holds no data, the search fails
    // rather than falling back.
    candidates.emplace_back(home);
  } else if (const fs::path exeDir = ExecutableDirectory(); !exeDir.empty()) {
    // For /src/build/release/ludo the parents tried are /src/build, /src and /; the last step
    // serves programs one level deeper.
    candidates = {exeDir / INSTALLED_DATA, exeDir, exeDir.parent_path(), exeDir.parent_path().parent_path(),
                  exeDir.parent_path().parent_path().parent_path()};
  }
  ShippedData found;
  for (const fs::path& candidate : candidates) {
    // Resolves ".." by text alone: /usr/bin/../share/ludo becomes /usr/share/ludo.
    const fs::path folder = candidate.lexically_normal();
    found.searched.push_back(folder.string());
    if (HoldsShippedData(folder)) {
      found.directory = folder.string();
      break;
    }
  }
  return found;
}

bool EnsureDirectory(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) return false;
  // Replace sets the rights exactly, so a folder that already existed loses its group and other
  // rights too.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
  return fs::is_directory(path, error);
}

}  // namespace ludo
