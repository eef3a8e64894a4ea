#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ludo {

// Secrets (the account password) kept out of the preference text, in a file only the owner can
// read. Writes replace the file atomically, so a crash leaves the old or the new content.
class CredentialStore {
 public:
  // `path` empty keeps the secrets in memory only (tests, or a data folder that cannot be used).
  explicit CredentialStore(std::string path);

  [[nodiscard]] std::string Get(std::string_view key) const;
  bool Set(std::string_view key, std::string_view value);
  bool Delete(std::string_view key);
  bool Clear();

 private:
  void Load();
  bool Save();

  std::string path;
  std::map<std::string, std::string, std::less<>> values;
};

}  // namespace ludo
