/*
 * Holds key and secret pairs in a map that mirrors one JSON file. The constructor loads the file
 * once; after that reads come from memory, while Set, Clear and a Delete that removes something
 * rewrite the whole file through Save. Save writes a temporary file beside the target and renames
 * it into place, so the order of its steps matters. With an empty path neither Load nor Save
 * touches the disk.
 */
#include "host/CredentialStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ludo {

CredentialStore::CredentialStore(std::string filePath) : path(std::move(filePath)) { Load(); }

void CredentialStore::Load() {
  if (path.empty()) return;
  struct stat info {};
  // No file yet is the normal first run: the map stays empty and nothing is logged.
  if (::stat(path.c_str(), &info) != 0) return;
  // A file that others could read is tightened before anything else.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0) {
    spdlog::error("credential file rights could not be restricted: {}", std::strerror(errno));
  }
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  const nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    spdlog::error("credential file is unreadable; stored secrets are ignored");
    return;
  }
  for (const auto& [key, value] : parsed.items()) {
    // Members that are not strings are dropped here, and so vanish from the file at the next Save.
    if (value.is_string()) values[key] = value.get<std::string>();
  }
}

bool CredentialStore::Save() {
  if (path.empty()) return true;
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values) object[key] = value;
  const std::string text = object.dump();
  const std::string temporary = path + ".tmp";
  // The temporary file sits in the target's folder because rename cannot cross file systems.
  // O_TRUNC clears what an interrupted save left behind.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    spdlog::error("credential file could not be written: {}", std::strerror(errno));
    return false;
  }
  // The mode of open() is filtered by the umask, so the rights are set explicitly as well.
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  std::size_t written = 0;
  // One write may take only part of the text, so the loop continues from the count written so far.
  // An interrupted call is repeated; any other error, or zero bytes, ends it as a failure.
  while (ok && written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // close comes first in the expression so that it runs even after an earlier failure; otherwise
  // the descriptor would leak.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    spdlog::error("credential file could not be written: {}", std::strerror(errno));
    ::unlink(temporary.c_str());
  }
  return ok;
}

std::string CredentialStore::Get(std::string_view key) const {
  auto it = values.find(key);
  return it == values.end() ? std::string() : it->second;
}

// The value in memory changes even when Save fails; false then means that only the file is behind.
bool CredentialStore::Set(std::string_view key, std::string_view value) {
  values[std::string(key)] = std::string(value);
  return Save();
}

bool CredentialStore::Delete(std::string_view key) {
  auto it = values.find(key);
  // Deleting an unknown key succeeds without rewriting the file.
  if (it == values.end()) return true;
  values.erase(it);
  return Save();
}

bool CredentialStore::Clear() {
  values.clear();
  return Save();
}

}  // namespace ludo
