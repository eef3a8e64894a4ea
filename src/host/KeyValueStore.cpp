/*
 * Keeps preferences in one SQLite table through four statements prepared at opening and used again
 * for each access. The constructor tries the file, then moves it aside and tries a fresh one, and
 * at last falls back to memory. An access binds its values, steps once and lets StatementGuard
 * reset the statement. Since calls on one object share these statements, they must not overlap.
 */
#include "host/KeyValueStore.h"

#include <chrono>
#include <filesystem>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <system_error>

namespace ludo {

namespace {
// These numbers are saved in the type column, so changing them would make values in existing
// stores read as the fallback.
constexpr int TYPE_STRING = 0;
constexpr int TYPE_INT = 1;
constexpr const char* MEMORY = ":memory:";

bool Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    spdlog::error("preference store: '{}' failed: {}", sql, message ? message : sqlite3_errstr(rc));
    // SQLite allocated the message, so it must be released with SQLite's own function, after the
    // log line has used it.
    sqlite3_free(message);
    return false;
  }
  return true;
}

void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_TRANSIENT has SQLite copy the text, so the view may end after this call. The length is
  // passed because a view need not be null-terminated.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Statements are reset on every exit path so that a failed step never leaves a read open.
struct StatementGuard {
  sqlite3_stmt* statement;
  ~StatementGuard() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};
}  // namespace

KeyValueStore::KeyValueStore(std::string storePath) : path(std::move(storePath)) {
  if (Open()) return;
  if (path != MEMORY) {
    MoveAside();
    if (Open()) return;
  }
  spdlog::error("preference store '{}' cannot be opened; preferences are kept in memory only", path);
  path = MEMORY;
  // If even this fails, the statements stay null, and each access checks for that and returns
  // false or the fallback.
  Open();
}

KeyValueStore::~KeyValueStore() { CloseDatabase(); }

bool KeyValueStore::Open() {
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the error text and has to be
    // closed.
    spdlog::error("preference store '{}': {}", path, db ? sqlite3_errmsg(db) : "out of memory");
    CloseDatabase();
    return false;
  }
  // Waits up to two seconds for another connection's lock before a call fails as busy.
  sqlite3_busy_timeout(db, 2000);
  // quick_check reads every page, so a damaged file is found now rather than at a later save.
  sqlite3_stmt* check = nullptr;
  bool healthy = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW &&
                 std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  // The check must be finished before the switch to WAL, which SQLite refuses while another
  // statement is running.
  sqlite3_finalize(check);
  // In WAL mode, FULL syncs the log at each commit; NORMAL could lose the latest saves in a power
  // cut. The value column has no type, so integers and strings are stored as they were bound.
  if (!healthy || !Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=FULL") ||
      !Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)") ||
      !Prepare()) {
    spdlog::error("preference store '{}' is not readable: {}", path, sqlite3_errmsg(db));
    CloseDatabase();
    return false;
  }
  return true;
}

// The table must exist by now, as SQLite resolves names when preparing. Saving over a key replaces
// its type too, so it can change from integer to string. After a failure, Open() has
// CloseDatabase() release the statements already made.
bool KeyValueStore::Prepare() {
  return sqlite3_prepare_v2(db, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, &upsert, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &removeAll, nullptr) == SQLITE_OK;
}

void KeyValueStore::CloseDatabase() {
  // The statements go first because sqlite3_close refuses a connection that still has some.
  // Clearing the pointers lets Open() run again on the same object.
  for (sqlite3_stmt** statement : {&upsert, &select, &remove, &removeAll}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db) sqlite3_close(db);
  db = nullptr;
}

void KeyValueStore::MoveAside() {
  namespace fs = std::filesystem;
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::string target = path + ".corrupt-" + std::to_string(stamp);
  std::error_code error;
  // A second move within the same second gets a number: "p.corrupt-100", then "p.corrupt-100-1",
  // so an earlier rescued file is not replaced.
  for (int n = 1; fs::exists(target, error); ++n) target = path + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
  fs::rename(path, target, error);
  if (error) {
    spdlog::error("preference store '{}' is damaged and could not be moved aside: {}", path, error.message());
    // movedAside stays empty, and the constructor's second Open() meets the same file again.
    return;
  }
  // The journal files belong to the damaged store and go with it.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(path + suffix, error)) fs::rename(path + suffix, target + suffix, error);
  }
  movedAside = target;
  spdlog::error("preference store '{}' was damaged; it was moved to '{}' and a new store was started", path,
                target);
}

bool KeyValueStore::Write(std::string_view key, int type, std::string_view text, long long number) {
  if (!upsert) return false;
  StatementGuard guard{upsert};
  Bind(upsert, 1, key);
  sqlite3_bind_int(upsert, 2, type);
  if (type == TYPE_INT) {
    sqlite3_bind_int64(upsert, 3, number);
  } else {
    Bind(upsert, 3, text);
  }
  // An insert returns no rows, so SQLITE_DONE means success. No transaction is open around it, so
  // this step also commits.
  if (sqlite3_step(upsert) != SQLITE_DONE) {
    spdlog::error("preference store: saving '{}' failed: {}", key, sqlite3_errmsg(db));
    return false;
  }
  return true;
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) { return Write(key, TYPE_STRING, value, 0); }

bool KeyValueStore::SetInt(std::string_view key, int value) { return Write(key, TYPE_INT, {}, value); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  if (!select) return std::string(fallback);
  StatementGuard guard{select};
  Bind(select, 1, key);
  if (sqlite3_step(select) != SQLITE_ROW || sqlite3_column_int(select, 0) != TYPE_STRING) return std::string(fallback);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
  // The text is copied before the guard resets the statement, which would invalidate the pointer.
  // A NULL value reads as an empty string, not as the fallback.
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 1))) : std::string();
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  if (!select) return fallback;
  StatementGuard guard{select};
  Bind(select, 1, key);
  if (sqlite3_step(select) != SQLITE_ROW || sqlite3_column_int(select, 0) != TYPE_INT) return fallback;
  // SetInt() stores only int values, so those it wrote fit when narrowed.
  return static_cast<int>(sqlite3_column_int64(select, 1));
}

// Ignores the type, so a key can exist here while the getter of the other type returns its
// fallback.
bool KeyValueStore::HasKey(std::string_view key) const {
  if (!select) return false;
  StatementGuard guard{select};
  Bind(select, 1, key);
  return sqlite3_step(select) == SQLITE_ROW;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  if (!remove) return false;
  StatementGuard guard{remove};
  Bind(remove, 1, key);
  // Deleting a key that does not exist also counts as success.
  return sqlite3_step(remove) == SQLITE_DONE;
}

bool KeyValueStore::DeleteAll() {
  if (!removeAll) return false;
  StatementGuard guard{removeAll};
  return sqlite3_step(removeAll) == SQLITE_DONE;
}

}  // namespace ludo
