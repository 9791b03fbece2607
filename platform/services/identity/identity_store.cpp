/*
 * Keeps the users' records and the device's signed-in user as JSON text in an SQLite file, reached
 * over one connection. Opening restricts the file's mode, sets the journal mode, checks the pages
 * and then, in a single transaction, makes the tables, takes in an earlier JSON file if there is
 * one and writes the format row. That row decides on later opens whether an import is still due.
 * Read builds the whole state and checks it, while Write applies one change and also serves the
 * import, joining the transaction already open.
 */
#include "services/identity/identity_store.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/debug.hpp"
#include "engine/file_io.hpp"

namespace lv::services::identity::detail {

namespace {

constexpr const char* kIdentityStoreFormat = "1";

// A user's row holds its record as JSON (UserToJson); "current" in the settings is this device's
// signed-in user (ClientUserToJson), absent when nobody is.
constexpr const char* kIdentitySchema =
    "CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY NOT NULL, body TEXT NOT NULL);";

// Creates the file owner-only when missing and takes every other access from it: SQLite gives its
// side files the main file's mode.
void IdentityStoreOwnerOnly(const std::filesystem::path& file) {
  // The mode given to open counts only for a file it creates and passes through the umask, so the
  // mode is read back and set when it differs: 0644 becomes 0600. Working on the descriptor keeps
  // check and change on the same file, and O_NOFOLLOW makes the open fail when the name is a
  // symbolic link.
  constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot create the file");
  struct stat info {};
  int result = ::fstat(fd, &info);
  if (result == 0 && (info.st_mode & 07777) != kOwnerOnly) result = ::fchmod(fd, kOwnerOnly);
  // Saved first, because close may overwrite errno.
  const int error = errno;
  ::close(fd);
  if (result != 0) throw std::system_error(error, std::generic_category(), "cannot restrict the file");
}

void PutSetting(SQLite::Database& db, const char* name, const std::string& value) {
  SQLite::Statement put(db, "INSERT OR REPLACE INTO settings (name, value) VALUES (?1, ?2)");
  put.bind(1, name);
  put.bind(2, value);
  put.exec();
}

}  // namespace

struct IdentityStore::Db {
  // The last argument is the busy timeout: a statement waits up to 5000 ms for another
  // connection's lock before it fails.
  explicit Db(const std::filesystem::path& file)
      : db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 5000) {}
  SQLite::Database db;
};

IdentityStore::IdentityStore(std::filesystem::path file, const std::filesystem::path& importFile, bool durable)
    : file_(std::move(file)) {
  bool imported = false;
  try {
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path());
    IdentityStoreOwnerOnly(file_);
    db_ = std::make_unique<Db>(file_);
    SQLite::Database& db = db_->db;
    // SQLite cannot switch to or from WAL inside a transaction, so this comes before the one
    // below.
    db.exec("PRAGMA journal_mode=WAL");
    db.exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    {
      SQLite::Statement check(db, "PRAGMA quick_check");
      std::string problems;
      // A sound file gives the single row ok; otherwise the rows tell the problems, which are
      // joined with semicolons into one message.
      while (check.executeStep()) {
        const std::string line = check.getColumn(0).getString();
        if (line == "ok") continue;
        if (!problems.empty()) problems += "; ";
        problems += line;
      }
      if (!problems.empty()) throw std::runtime_error("its pages are damaged: " + problems);
    }
    // Rolled back by its destructor on an exception, so a failed import leaves neither users nor a
    // format row and the next open tries again.
    SQLite::Transaction transaction(db);
    db.exec(kIdentitySchema);
    SQLite::Statement format(db, "SELECT value FROM settings WHERE name = 'format'");
    if (format.executeStep()) {
      const std::string known = format.getColumn(0).getString();
      if (known != kIdentityStoreFormat) throw std::runtime_error("it is of an unknown format");
    } else {
      std::error_code ec;
      if (!importFile.empty() && std::filesystem::exists(importFile, ec)) {
        IdentityState earlier;
        try {
          earlier = StateFromJson(engine::File::ReadAllText(importFile));
        } catch (const std::exception& e) {
          throw IdentityStoreError(importFile, "The identity store " + importFile.string() +
                                                   " cannot be read: " + e.what());
        }
        IdentityChange all;
        for (auto& [id, user] : earlier.users) all.put.push_back(std::move(user));
        // Sets the outer optional even when the earlier file had nobody signed in; Write then
        // deletes a current row that does not exist, which changes nothing.
        all.current = std::move(earlier.current);
        Write(all);
        imported = true;
      }
      PutSetting(db, "format", kIdentityStoreFormat);
    }
    transaction.commit();
  } catch (const IdentityStoreError&) {
    // This error already names the file at fault, which may be the import file, so it passes
    // unwrapped.
    db_.reset();
    throw;
  } catch (const std::exception& e) {
    db_.reset();
    throw IdentityStoreError(file_, "The identity store " + file_.string() + " cannot be opened: " + e.what());
  }
  // The file of earlier versions is kept beside the store, never read again.
  std::error_code ec;
  // Renamed only after the commit: a stop between the two leaves the format row in place, so the
  // next open skips the import and just renames.
  if (!importFile.empty() && std::filesystem::exists(importFile, ec)) {
    std::filesystem::path kept = importFile;
    kept += ".imported";
    std::filesystem::rename(importFile, kept, ec);
    if (imported) {
      engine::Debug::Log("Identity: " + importFile.string() + " read into " + file_.string() + ", kept as " +
                         kept.string());
    }
    if (ec) {
      engine::Debug::LogWarning("Identity: " + importFile.string() + " could not be renamed (" + ec.message() +
                                "); the store holds its users and never reads it again");
    }
  }
}

IdentityStore::~IdentityStore() = default;

IdentityState IdentityStore::Read() {
  IdentityState state;
  try {
    SQLite::Database& db = db_->db;
    SQLite::Statement users(db, "SELECT body FROM users ORDER BY id");
    for (std::size_t row = 0; users.executeStep(); ++row) {
      const std::string where = "users row " + std::to_string(row + 1);
      LocalUserRecord record = UserFromJson(users.getColumn(0).getString(), where);
      // The id inside the body is the key here, not the id column, so two rows whose bodies carry
      // one id are caught below.
      const std::string userId = record.userId;
      if (!state.users.emplace(userId, std::move(record)).second) {
        throw std::runtime_error(where + " repeats another user's id");
      }
    }
    SQLite::Statement current(db, "SELECT value FROM settings WHERE name = 'current'");
    if (current.executeStep()) state.current = ClientUserFromJson(current.getColumn(0).getString(), "current");
    CheckProviderAccounts(state);
  } catch (const std::exception& e) {
    throw IdentityStoreError(file_, "The identity store " + file_.string() + " cannot be read: " + e.what());
  }
  return state;
}

void IdentityStore::Write(const IdentityChange& change) {
  SQLite::Database& db = db_->db;
  // Inside the open's transaction (the import) the rows join it.
  const bool own = db.getHandle() != nullptr && sqlite3_get_autocommit(db.getHandle()) != 0;
  std::optional<SQLite::Transaction> transaction;
  if (own) transaction.emplace(db);
  if (!change.put.empty()) {
    SQLite::Statement put(db, "INSERT OR REPLACE INTO users (id, body) VALUES (?1, ?2)");
    for (const LocalUserRecord& user : change.put) {
      put.bind(1, user.userId);
      put.bind(2, UserToJson(user));
      put.exec();
      // SQLite refuses to bind to a stepped statement until it is reset.
      put.reset();
    }
  }
  if (!change.erase.empty()) {
    SQLite::Statement erase(db, "DELETE FROM users WHERE id = ?1");
    for (const std::string& userId : change.erase) {
      erase.bind(1, userId);
      erase.exec();
      erase.reset();
    }
  }
  // Unset outer value: the row stays as it is. Set with an empty inner value: nobody is signed in
  // and the row goes.
  if (change.current) {
    if (*change.current) {
      PutSetting(db, "current", ClientUserToJson(**change.current));
    } else {
      db.exec("DELETE FROM settings WHERE name = 'current'");
    }
  }
  if (transaction) transaction->commit();
}

std::vector<std::filesystem::path> IdentityStore::StoreFiles(const std::filesystem::path& file) {
  return {file, file.string() + "-wal", file.string() + "-shm", file.string() + "-journal"};
}

}  // namespace lv::services::identity::detail
