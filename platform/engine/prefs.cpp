/*
 * Keeps typed values by key in an SQLite table, one row per key, with a kind column that says how
 * to read the value. PrefsStore setters go through Upsert and getters through ReadKind, each under
 * the store's mutex, and failures leave as PrefsError through RethrowAsPrefsError. PlayerPrefs
 * forwards each call to a shared PrefsStore that Store() opens on demand for the current data
 * folder. When that file cannot be opened, it is moved aside and a new one is tried, and the last
 * resort is a store in memory.
 */
#include "engine/prefs.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/debug.hpp"
#include "engine/paths.hpp"
#include "engine/prefs_database.hpp"

namespace lv::engine {

namespace {
// The files SQLite keeps beside a store.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};
}  // namespace

// ---- Shared by the stores -----------------------------------------------------------------------

namespace detail {

// Appends to the path's text without a separator or a change of extension: "prefs.db" with "-wal"
// gives "prefs.db-wal", the name SQLite itself uses.
std::filesystem::path SideFileOf(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path side = file;
  side += std::string(suffix);
  return side;
}

// Call it only from inside a catch block: the bare throw picks up the exception being handled, and
// with none active it ends the program. An exception not derived from std::exception passes
// through as it is.
void RethrowAsPrefsError(const std::filesystem::path& file, std::string_view action) {
  try {
    throw;
  } catch (const PrefsError&) {
    throw;
  } catch (const std::exception& e) {
    throw PrefsError(fmt::format("preferences {}: cannot {}: {}", file.string(), action, e.what()));
  }
}

namespace {


// True when the file is there with no byte in it nor in its write-ahead log: a store cut short.
bool IsEmptyStoreFile(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // A missing file sets ec and counts as not empty, so a first start logs no error.
  if (ec || size != 0) return false;
  const auto wal = std::filesystem::file_size(SideFileOf(file, "-wal"), ec);
  // No log, or a log of zero bytes, confirms the loss. A main file of 0 bytes with a log of 4096
  // is not reported, since the log may still hold committed pages.
  return ec || wal == 0;
}

// Creates the file owner-only when missing and takes every other access from it and from its side
// files, before SQLite opens it: SQLite gives the side files it makes the main file's mode.
void RestrictToOwner(const std::filesystem::path& file) {
  // The 0600 here counts only when the call creates the file; the fchmod below covers one that
  // already existed. O_NOFOLLOW makes the open fail when the last part of the path is a symbolic
  // link.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    throw std::filesystem::filesystem_error("cannot create", file,
                                            std::error_code(errno, std::generic_category()));
  }
  const int changed = ::fchmod(fd, 0600);
  // Taken before close, which may set errno itself.
  const int error = errno;
  ::close(fd);
  if (changed != 0) {
    throw std::filesystem::filesystem_error("cannot restrict", file,
                                            std::error_code(error, std::generic_category()));
  }
  for (const char* suffix : kSideFiles) {
    const auto side = SideFileOf(file, suffix);
    // Side files come and go with the database, so a missing one (ENOENT) is normal; any other
    // failure stops the opening.
    if (::chmod(side.c_str(), 0600) != 0 && errno != ENOENT) {
      throw std::filesystem::filesystem_error("cannot restrict", side,
                                              std::error_code(errno, std::generic_category()));
    }
  }
}

}  // namespace

std::unique_ptr<SQLite::Database> OpenPrefsDatabase(const std::filesystem::path& file,
                                                    const char* schema, FileMode mode) {
  try {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // Must come before RestrictToOwner and the SQLite open: both can create the file with no bytes
    // in it, and a new store would then be reported as cut short.
    if (IsEmptyStoreFile(file)) {
      Debug::LogError(fmt::format(
          "preferences {}: the store file is empty (damaged or cut short): it starts as an empty "
          "store",
          file.string()));
    }
    if (mode == FileMode::OwnerOnly) RestrictToOwner(file);
    // The 5000 is the busy time-out in milliseconds: a statement waits that long for another
    // connection's lock before it fails. SQLite reads the file lazily, so one that is not a
    // database may fail only at the first statements below.
    auto db = std::make_unique<SQLite::Database>(
        file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX, 5000);
    // Write-ahead log with a sync at every commit: a committed write survives a crash or a power
    // cut, and readers never wait for a writer.
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=FULL");
    // The journal mode is set before this point because SQLite cannot switch to a write-ahead log
    // inside a transaction. If the schema throws, the transaction's destructor rolls back and no
    // half-made schema stays.
    SQLite::Transaction transaction(*db);
    db->exec(schema);
    transaction.commit();
    return db;
  } catch (...) {
    RethrowAsPrefsError(file, "open");
  }
}

}  // namespace detail

// The main file goes first, so when that rename fails nothing has moved. The side files take the
// new main name: "prefs.db-wal" becomes "prefs.db.damaged-wal", which keeps the log paired with
// its database if the moved copy is opened later.
std::filesystem::path MoveStoreAside(const std::filesystem::path& file) {
  const auto aside = detail::SideFileOf(file, ".damaged");
  std::filesystem::rename(file, aside);
  for (const char* suffix : kSideFiles) {
    std::error_code ec;
    const auto side = detail::SideFileOf(file, suffix);
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, detail::SideFileOf(aside, suffix));
  }
  return aside;
}

// ---- PrefsStore -------------------------------------------------------------------------------

namespace {

// The kind column: what the value column holds.
enum Kind : int { kInt = 1, kFloat = 2, kString = 3 };

// Runs at every opening, so it has to stay harmless on a table that already exists. For the same
// reason a changed column list here would not alter an existing store.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value BLOB)";  // no type affinity: each value keeps the storage class it was bound with

}  // namespace

PrefsStore::PrefsStore(const std::filesystem::path& file)
    : file_(file), db_(detail::OpenPrefsDatabase(file, kSchema, detail::FileMode::Default)) {}

// Defined here, where SQLite::Database is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
PrefsStore::~PrefsStore() = default;

namespace {

// Inserts the row or replaces both kind and value, so a key never keeps the kind of its former
// value. bindValue has to fill parameter 3, while the key and kind are bound here. The caller
// holds the store's mutex.
template <typename Bind>
void Upsert(SQLite::Database& db, std::string_view key, Kind kind, Bind&& bindValue) {
  SQLite::Statement put(db,
                        "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                        " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  put.bind(1, std::string(key));
  put.bind(2, static_cast<int>(kind));
  bindValue(put);
  put.exec();  // a statement on its own is a committed transaction
}

}  // namespace

void PrefsStore::SetInt(std::string_view key, std::int32_t value) {
  std::lock_guard lock(mutex_);
  try {
    Upsert(*db_, key, kInt, [&](SQLite::Statement& s) { s.bind(3, value); });
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "save");
  }
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  try {
    // The float is widened to double, which is exact, so the getter's narrowing gives back the
    // same number.
    Upsert(*db_, key, kFloat, [&](SQLite::Statement& s) {
      if (std::isnan(value)) {
        s.bind(3);  // SQLite has no NaN: a float row without a value is NaN
      } else {
        s.bind(3, static_cast<double>(value));
      }
    });
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "save");
  }
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  try {
    Upsert(*db_, key, kString, [&](SQLite::Statement& s) { s.bind(3, std::string(value)); });
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "save");
  }
}

namespace {

// Runs `read` on the key's value column when the key holds `kind`; false otherwise.
template <typename Read>
bool ReadKind(SQLite::Database& db, std::string_view key, Kind kind, Read&& read) {
  SQLite::Statement get(db, "SELECT kind, value FROM prefs WHERE key = ?1");
  get.bind(1, std::string(key));
  // A missing row and a row of another kind end the same way: `read` is not called and the
  // getter's preset default stands. After SetFloat("a", 1), GetInt("a", 7) gives 7.
  if (!get.executeStep() || get.getColumn(0).getInt() != kind) return false;
  return read(get.getColumn(1));
}

}  // namespace

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  try {
    std::int32_t result = defaultValue;
    ReadKind(*db_, key, kInt, [&](const SQLite::Column& c) {
      if (!c.isInteger()) return false;
      const std::int64_t v = c.getInt64();
      // The column can hold 64-bit integers, so a row with 3000000000 is out of range and yields
      // the default instead of a wrapped number.
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        return false;
      }
      result = static_cast<std::int32_t>(v);
      return true;
    });
    return result;
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "read");
  }
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  try {
    float result = defaultValue;
    ReadKind(*db_, key, kFloat, [&](const SQLite::Column& c) {
      // The counterpart of SetFloat's empty binding: NULL in a float row reads as NaN, not as the
      // default.
      if (c.isNull()) {
        result = std::numeric_limits<float>::quiet_NaN();
      } else if (c.isFloat() || c.isInteger()) {
        result = static_cast<float>(c.getDouble());
      } else {
        return false;
      }
      return true;
    });
    return result;
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "read");
  }
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  try {
    std::string result(defaultValue);
    ReadKind(*db_, key, kString, [&](const SQLite::Column& c) {
      if (!c.isText() && !c.isBlob()) return false;
      // The length is passed explicitly, so a text with zero bytes inside comes back whole instead
      // of ending at the first one.
      result.assign(static_cast<const char*>(c.getBlob()), static_cast<std::size_t>(c.getBytes()));
      return true;
    });
    return result;
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "read");
  }
}

// Looks at the key alone, whatever its kind, so it can be true while a getter of another kind
// still returns its default.
bool PrefsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  try {
    SQLite::Statement has(*db_, "SELECT 1 FROM prefs WHERE key = ?1");
    has.bind(1, std::string(key));
    return has.executeStep();
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "read");
  }
}

// A key that is not there matches no row, which is not an error.
void PrefsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  try {
    SQLite::Statement remove(*db_, "DELETE FROM prefs WHERE key = ?1");
    remove.bind(1, std::string(key));
    remove.exec();
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "delete");
  }
}

void PrefsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  try {
    db_->exec("DELETE FROM prefs");
  } catch (...) {
    detail::RethrowAsPrefsError(file_, "delete");
  }
}

void PrefsStore::Save() {}

// ---- PlayerPrefs ------------------------------------------------------------------------------

namespace {

// The mutex guards the choice of store, not the work on it: it is released before a caller uses
// the returned store, which then locks its own mutex.
struct PlayerPrefsState {
  std::mutex mutex;
  std::shared_ptr<PrefsStore> store;
  std::filesystem::path file;  // the file the store is for (it may run in memory instead)
};

PlayerPrefsState& PlayerState() {
  static PlayerPrefsState state;
  return state;
}

// Turns a failed opening into a logged error and a null pointer, so OpenOrRecover can go on to its
// next step.
std::shared_ptr<PrefsStore> TryOpen(const std::filesystem::path& file, const char* failure) {
  try {
    return std::make_shared<PrefsStore>(file);
  } catch (const std::exception& error) {
    Debug::LogError(std::string(failure) + error.what());
    return nullptr;
  }
}

// The store at the file; a file that is not a store is kept aside (never overwritten) with its
// side files and a new one started; when even that fails the store runs in memory for the run.
std::shared_ptr<PrefsStore> OpenOrRecover(const std::filesystem::path& file) {
  if (auto store = TryOpen(file, "The player preferences could not be opened: ")) return store;
  std::error_code ec;
  // With no file there (the folder could not be made, for example) there is nothing to move, and
  // the store goes straight to memory.
  if (std::filesystem::exists(file, ec)) {
    try {
      const auto aside = MoveStoreAside(file);
      Debug::LogError("The damaged player preferences were moved to " + aside.string());
      if (auto store = TryOpen(file, "New player preferences could not be made: ")) return store;
    } catch (const std::filesystem::filesystem_error& e) {
      Debug::LogError("The damaged player preferences could not be moved aside: " +
                      e.code().message());
    }
  }
  Debug::LogError("The player preferences run in memory: nothing is kept after this run");
  // Not wrapped in TryOpen: if even this fails, the PrefsError reaches the caller of Store().
  return std::make_shared<PrefsStore>(":memory:");
}

}  // namespace

// The path is worked out at each call, which is how a changed data folder is noticed. The returned
// pointer shares ownership, so a store in use outlives a Close or a switch made by another thread.
std::shared_ptr<PrefsStore> PlayerPrefs::Store() {
  auto& s = PlayerState();
  std::lock_guard lock(s.mutex);
  const std::filesystem::path file = std::filesystem::path(PersistentDataPath()) / kFileName;
  if (!s.store || s.file != file) {
    s.store.reset();  // one connection at a time
    s.store = OpenOrRecover(file);
    // Records the wanted path even when the store runs in memory, so later calls keep that store
    // instead of trying the disk again. If the opening throws, the store stays null and the next
    // call retries.
    s.file = file;
  }
  return s.store;
}

// Drops only the reference held here; the connection itself closes once no caller holds a pointer
// from Store(). Clearing the path leaves no trace of the old folder.
void PlayerPrefs::Close() {
  auto& s = PlayerState();
  std::lock_guard lock(s.mutex);
  s.store.reset();
  s.file.clear();
}

// The temporary pointer from Store() lives until the end of the statement, so the store cannot
// vanish in the middle of a call. The forwards below rely on the same.
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Store()->SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store()->SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store()->SetString(key, value);
}
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Store()->GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store()->GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store()->GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store()->HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store()->DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store()->DeleteAll(); }
void PlayerPrefs::Save() { Store()->Save(); }

}  // namespace lv::engine
