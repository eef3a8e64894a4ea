#pragma once

#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ludo {

// The persistent preference store: string and integer values by key, in SQLite. Every save is
// one committed, synced transaction, so a save that returned survives a crash or a kill. A file
// that cannot be read as a store is moved aside (never deleted) and a fresh store takes its place.
class KeyValueStore {
 public:
  // `path` is a file, or ":memory:" for a store that lives only as long as the object.
  explicit KeyValueStore(std::string path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int value);
  // A value stored with the other type reads as the fallback, as it would on a phone.
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = "") const;
  [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
  [[nodiscard]] bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  [[nodiscard]] const std::string& Path() const { return path; }
  // Where an unreadable file was moved at opening; empty when nothing was moved.
  [[nodiscard]] const std::string& MovedAsidePath() const { return movedAside; }

 private:
  bool Open();
  bool Prepare();
  void CloseDatabase();
  void MoveAside();
  bool Write(std::string_view key, int type, std::string_view text, long long number);

  std::string path;
  std::string movedAside;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
};

}  // namespace ludo
