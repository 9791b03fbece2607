#include "services/gameserver/local_server_sqlite_store.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json.hpp>

#include <array>
#include <condition_variable>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>
#include <fstream>
#include <iterator>
#include <memory>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/debug.hpp"
#include "services/gameserver/local_server_core.hpp"

namespace lv::services::gameserver::detail {

namespace json = boost::json;

namespace {

constexpr const char* kStoreFormat = "1";

// Each row holds its record as the state file's member of it (JSON text); the key columns repeat
// what names the row.
constexpr const char* kStoreSchema =
    "CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY NOT NULL, body TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS storage (collection TEXT NOT NULL, key TEXT NOT NULL,"
    " user_id TEXT NOT NULL, body TEXT NOT NULL, PRIMARY KEY (collection, key, user_id));"
    "CREATE TABLE IF NOT EXISTS friends (user_id TEXT NOT NULL, other_id TEXT NOT NULL,"
    " body TEXT NOT NULL, PRIMARY KEY (user_id, other_id));"
    "CREATE TABLE IF NOT EXISTS user_groups (id TEXT PRIMARY KEY NOT NULL, body TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS leaderboards (id TEXT PRIMARY KEY NOT NULL, body TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS leaderboard_records (board_id TEXT NOT NULL, owner_id TEXT NOT NULL,"
    " body TEXT NOT NULL, PRIMARY KEY (board_id, owner_id));"
    "CREATE TABLE IF NOT EXISTS revoked (token_id TEXT PRIMARY KEY NOT NULL, expiry INTEGER NOT NULL);"
    // The chat history and the notifications kept for the players, by their place in the server's
    // order of both.
    "CREATE TABLE IF NOT EXISTS channel_messages (seq INTEGER PRIMARY KEY NOT NULL, channel_id TEXT NOT NULL,"
    " body TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notifications (seq INTEGER PRIMARY KEY NOT NULL, user_id TEXT NOT NULL,"
    " body TEXT NOT NULL);";

constexpr const char* kStoreSideFiles[] = {"-wal", "-shm", "-journal", "-checked", "-commits"};

// The file's identity and times, as the record of a whole store holds them: any write to it, a
// change of its mode or owner, or another file in its place gives another stamp.
std::string StoreStamp(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  return "store 1 " + std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
         std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_ctim.tv_sec) + "." +
         std::to_string(info.st_ctim.tv_nsec) + "\n";
}

std::filesystem::path StoreCheckedRecord(const std::filesystem::path& file) { return file.string() + "-checked"; }
std::filesystem::path StoreCommitsRecord(const std::filesystem::path& file) { return file.string() + "-commits"; }

// The record of the commits: "commits " and the count in twenty digits, a line of one size, so that
// each commit's record is one write over the last.
constexpr std::string_view kCommitsRecordHead = "commits ";
constexpr std::size_t kCommitsRecordSize = 8 + 20 + 1;

// The count the record names; nullopt when there is none or it does not read.
std::optional<std::uint64_t> StoreReadCommitsRecord(const std::filesystem::path& file) {
  std::ifstream in(StoreCommitsRecord(file), std::ios::binary);
  if (!in) return std::nullopt;
  std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (record.size() != kCommitsRecordSize || record.rfind(kCommitsRecordHead, 0) != 0 || record.back() != '\n') {
    lv::engine::Debug::LogWarning("Store: the record " + StoreCommitsRecord(file).string() +
                                  " does not read; the commits of the store are not checked against it");
    return std::nullopt;
  }
  std::uint64_t count = 0;
  for (std::size_t i = kCommitsRecordHead.size(); i + 1 < record.size(); ++i) {
    const char c = record[i];
    if (c < '0' || c > '9' || count > (UINT64_MAX - 9) / 10) return std::nullopt;
    count = count * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return count;
}

// What says a world was kept in the file although it is empty or holds none: a side file of the
// store's own that a world's store has (the record of its commits, made at its first; beside an
// empty file also its log, its index and the record of a close: SQLite makes the log only once the
// file has its first page), or a file its world wrote; nullopt: none does.
std::optional<std::string> StoreWorldSign(const std::filesystem::path& file,
                                          const std::vector<std::filesystem::path>& signs, bool fileEmpty) {
  std::error_code ec;
  if (fileEmpty) {
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::filesystem::path side = file.string() + suffix;
      if (std::filesystem::exists(side, ec)) return "its log " + side.string() + " is beside it";
    }
    if (std::filesystem::exists(StoreCheckedRecord(file), ec)) {
      return "the record of its last close " + StoreCheckedRecord(file).string() + " is beside it";
    }
  }
  if (std::filesystem::exists(StoreCommitsRecord(file), ec)) {
    return "the record of its commits " + StoreCommitsRecord(file).string() + " is beside it";
  }
  for (const std::filesystem::path& sign : signs) {
    if (std::filesystem::exists(sign, ec)) return sign.string() + ", which its world made, is there";
  }
  return std::nullopt;
}

// True when the file's tables hold a world (the format setting a whole start writes).
bool StoreHoldsWorldNow(SQLite::Database& db) {
  if (!db.tableExists("settings")) return false;
  SQLite::Statement get(db, "SELECT 1 FROM settings WHERE name = 'format'");
  return get.executeStep();
}

// The commits the file counted (0 before its first, or in a file of a version that did not count).
std::uint64_t StoreCommitsOf(SQLite::Database& db, const std::filesystem::path& file) {
  if (!db.tableExists("settings")) return 0;
  SQLite::Statement get(db, "SELECT value FROM settings WHERE name = 'commits'");
  if (!get.executeStep()) return 0;
  const std::string value = get.getColumn(0).getString();
  if (value.empty() || value.size() > 19 || value.find_first_not_of("0123456789") != std::string::npos) {
    throw StateFileError("store " + file.string() + ": the setting commits is not a count");
  }
  return std::stoull(value);
}

bool StoreUnchangedSinceItsClose(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path log = file.string() + "-wal";
  if (std::filesystem::exists(log, ec) && std::filesystem::file_size(log, ec) != 0) return false;
  if (ec) return false;
  std::ifstream in(StoreCheckedRecord(file), std::ios::binary);
  if (!in) return false;
  std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string stamp = StoreStamp(file);
  return !stamp.empty() && record == stamp;
}

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
// The log's pages between checkpoints (some 16 MiB), and the most bytes it keeps after one.
constexpr int kCheckpointPages = 4096;
constexpr std::int64_t kLogSizeLimit = 32 * 1024 * 1024;
// The log's pages past which a commit checkpoints all of the log itself (the checkpoints' thread
// did not get through one meanwhile): the log does not grow without end.
constexpr int kCheckpointInCommitPages = 2 * kCheckpointPages;
// A checkpoint of the thread's passes again over the pages the commits added while it ran, while
// they are more than kCheckpointRestPages (kCheckpointPasses at most): the commit that then copies
// the rest, so that the log starts over, copies and syncs that little in its answers' time, not
// all that came during one whole pass (some milliseconds at a few dozen writers).
constexpr int kCheckpointPasses = 4;
constexpr int kCheckpointRestPages = 256;

// Creates the file owner-only when missing and takes every other access from it and its side
// files before SQLite opens it (it gives its side files the main file's mode). A file that is
// owner-only already is left as it is: a change of mode, even to the same one, moves the file's
// change time, and with it the stamp its last close recorded.
void StoreRestrictToOwner(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot create the file");
  struct stat info {};
  int changed = ::fstat(fd, &info);
  if (changed == 0 && (info.st_mode & 07777) != kOwnerOnly) changed = ::fchmod(fd, kOwnerOnly);
  const int error = errno;
  ::close(fd);
  if (changed != 0) throw std::system_error(error, std::generic_category(), "cannot restrict the file");
  for (const char* suffix : kStoreSideFiles) {
    const std::filesystem::path side = file.string() + suffix;
    struct stat sideInfo {};
    if (::lstat(side.c_str(), &sideInfo) == 0 && S_ISREG(sideInfo.st_mode) &&
        (sideInfo.st_mode & 07777) == kOwnerOnly) {
      continue;
    }
    if (::chmod(side.c_str(), kOwnerOnly) != 0 && errno != ENOENT) {
      throw std::system_error(errno, std::generic_category(), "cannot restrict " + side.string());
    }
  }
}

void StoreUpsertSetting(SQLite::Database& db, const char* name, const std::string& value) {
  SQLite::Statement put(
      db, "INSERT INTO settings (name, value) VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = excluded.value");
  put.bind(1, name);
  put.bind(2, value);
  put.exec();
}

// A statement's rows as the store reads them.
class SqliteRows final : public Store::Rows {
 public:
  SqliteRows(SQLite::Database& db, const char* sql) : statement_(db, sql) {}
  bool Next() override { return statement_.executeStep(); }
  std::string_view Text(int column) override {
    const SQLite::Column value = statement_.getColumn(column);
    return {value.getText(), static_cast<std::size_t>(value.getBytes())};
  }
  std::int64_t Int(int column) override { return statement_.getColumn(column).getInt64(); }

 private:
  SQLite::Statement statement_;
};

}  // namespace

// The log's checkpoints on a connection and a thread of their own: a commit that takes the log past
// kCheckpointPages asks for one and returns, so that neither it nor the requests answered with it
// wait for the log's pages copied into the file and its sync. The thread's checkpoint runs beside
// the commits (SQLite's passive one: it copies what was committed when it began); the commit after
// it copies what came since, a few pages, itself, and the log starts over at the next commit (a
// log starts over only at a commit that begins with all of it copied, which commits coming one
// after another without a pause never do).
class SqliteStore::LogCheckpoints {
 public:
  // None when the file cannot be opened a second time (the warning logged).
  static std::unique_ptr<LogCheckpoints> Start(const std::filesystem::path& file) {
    try {
      auto db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE);
      int persist = 1;
      if (sqlite3_file_control(db->getHandle(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist) != SQLITE_OK) {
        throw std::runtime_error("its log cannot be kept");
      }
      // Reads the file's header: the connection works on the log from here on.
      db->exec("PRAGMA journal_mode=WAL");
      return std::unique_ptr<LogCheckpoints>(new LogCheckpoints(std::move(db), file));
    } catch (const std::exception& e) {
      lv::engine::Debug::LogWarning("Store: " + file.string() +
                                    " cannot be opened for its checkpoints; a commit checkpoints its log (" + e.what() +
                                    ")");
      return nullptr;
    }
  }
  // Stops the thread once its checkpoint ends, and closes the connection.
  ~LogCheckpoints() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  LogCheckpoints(const LogCheckpoints&) = delete;
  LogCheckpoints& operator=(const LogCheckpoints&) = delete;

  // After a commit, with the log's pages: whether that commit checkpoints the log itself (what the
  // thread's checkpoint left; all of it past kCheckpointInCommitPages). Asks the thread for one
  // when due; never waits for one.
  bool AfterCommit(int pages) {
    std::unique_lock lock(mutex_);
    if (pages < kCheckpointPages) {
      ended_ = false;  // the log started over
      return false;
    }
    if (pages >= kCheckpointInCommitPages || std::exchange(ended_, false)) return true;
    if (asked_ || running_) return false;
    asked_ = true;
    lock.unlock();
    wake_.notify_one();
    return false;
  }

 private:
  LogCheckpoints(std::unique_ptr<SQLite::Database> db, const std::filesystem::path& file)
      : db_(std::move(db)), file_(file), thread_([this] { Run(); }) {}

  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return asked_ || stopping_; });
      if (stopping_) return;
      asked_ = false;
      running_ = true;
      lock.unlock();
      int result = SQLITE_OK;
      int checkpointed = 0;
      for (int pass = 0; pass < kCheckpointPasses; ++pass) {
        int frames = 0;
        int copied = 0;
        result = sqlite3_wal_checkpoint_v2(db_->getHandle(), "main", SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
        if (result != SQLITE_OK || frames - checkpointed <= kCheckpointRestPages) break;
        checkpointed = copied;
      }
      // A failure is told once until one succeeds; the log keeps the commits meanwhile, and the
      // next commit asks again (as it does after one skipped for a commit's own checkpoint).
      const bool failed = result != SQLITE_OK && result != SQLITE_BUSY;
      if (failed && !failed_) {
        lv::engine::Debug::LogWarning("Store: the log of " + file_.string() + " cannot be checkpointed (" +
                                      sqlite3_errstr(result) + "); its commits stay in the log");
      }
      failed_ = failed;
      lock.lock();
      running_ = false;
      ended_ = result == SQLITE_OK;
    }
  }

  const std::unique_ptr<SQLite::Database> db_;
  const std::filesystem::path file_;
  bool failed_ = false;  // the thread's own
  std::mutex mutex_;
  std::condition_variable wake_;
  bool asked_ = false;
  bool running_ = false;
  bool ended_ = false;  // a checkpoint of the thread's ended since the log last started over
  bool stopping_ = false;
  std::thread thread_;
};

int SqliteStore::LogGrew(void* checkpoints, sqlite3* db, const char* schema, int pages) {
  if (static_cast<LogCheckpoints*>(checkpoints)->AfterCommit(pages)) {
    // Skipped (busy) while the thread's checkpoint runs; a failure leaves the commits in the log,
    // as the next checkpoint finds them.
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  return SQLITE_OK;
}

std::unique_ptr<Store::Rows> SqliteStore::Select(const char* sql) { return std::make_unique<SqliteRows>(*db_, sql); }

std::vector<std::filesystem::path> SqliteStore::FilesOf(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> files{file};
  for (const char* suffix : kStoreSideFiles) files.emplace_back(file.string() + suffix);
  return files;
}

void SqliteStore::Rethrow(const char* action) const {
  const auto full = [&](const std::string& what) {
    return StoreFullError("store " + file_.string() + " cannot be " + action + ": its disk is full (" + what + ")");
  };
  try {
    throw;
  } catch (const StateFileError&) {
    throw;
  } catch (const StoreFullError&) {
    throw;
  } catch (const SQLite::Exception& e) {
    if (e.getErrorCode() == SQLITE_FULL) throw full(std::string("SQLITE_FULL: ") + e.what());
    throw StateFileError("store " + file_.string() + " cannot be " + action + ": " + e.what());
  } catch (const std::system_error& e) {
    if (e.code() == std::errc::no_space_on_device) throw full(std::string("ENOSPC: ") + e.what());
    throw StateFileError("store " + file_.string() + " cannot be " + action + ": " + e.what());
  } catch (const std::exception& e) {
    throw StateFileError("store " + file_.string() + " cannot be " + action + ": " + e.what());
  }
}

SqliteStore::SqliteStore(const std::filesystem::path& file, bool durable,
                         const std::vector<std::filesystem::path>& worldSigns)
    : Store(file.string()), file_(file), durable_(durable) {
  try {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // A file made by this open is a first start's; one that was there is checked for the world it
    // held. An empty one is checked before SQLite reads it: SQLite takes an empty file for a new
    // database and removes the log beside it.
    struct stat before {};
    const bool existed = ::lstat(file.c_str(), &before) == 0;
    if (existed && before.st_size == 0) {
      if (const auto sign = StoreWorldSign(file, worldSigns, true)) {
        throw StateFileError("store " + file.string() + " is empty, though a world was kept in it: " + *sign);
      }
    }
    StoreRestrictToOwner(file);
    db_ = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 5000);
    // The write-ahead log: a commit is one append to it. NORMAL syncs it at checkpoints only (a
    // commit survives a kill of the process), FULL at every commit (also a power loss).
    db_->exec("PRAGMA journal_mode=WAL");
    db_->exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    // The log and its index stay beside the file when the store closes, emptied (the close's
    // checkpoint has moved every commit into the file, which then holds the world on its own), so
    // a start does not make both files again and a close does not remove them.
    int persist = 1;
    if (sqlite3_file_control(db_->getHandle(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist) != SQLITE_OK) {
      throw StateFileError("store " + file.string() + " cannot keep its log");
    }
    // A checkpoint every kCheckpointPages pages of the log: the pages the commits write over and
    // over (a player's record, the settings) go into the file once a checkpoint, not once in every
    // thousand pages. Between checkpoints the log keeps its size (the next commits overwrite it, no
    // blocks taken anew), up to the limit; the close still empties it (it truncates a persistent
    // log to zero).
    db_->exec("PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages));
    db_->exec("PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit));
    // The whole file is checked unless it is the one the last close left.
    unchangedSinceClose_ = StoreUnchangedSinceItsClose(file);
    opening_.checkedWhole = existed && !unchangedSinceClose_;
    if (!unchangedSinceClose_) {
      SQLite::Statement check(*db_, "PRAGMA quick_check");
      std::string problems;
      while (check.executeStep()) {
        const std::string line = check.getColumn(0).getString();
        if (line == "ok") continue;
        if (!problems.empty()) problems += "; ";
        problems += line;
      }
      if (!problems.empty()) throw StateFileError("store " + file.string() + " is damaged: " + problems);
    }
    if (existed && !StoreHoldsWorldNow(*db_)) {
      if (const auto sign = StoreWorldSign(file, worldSigns, false)) {
        throw StateFileError("store " + file.string() + " holds no world, though one was kept in it: " + *sign);
      }
    }
    // The commits the file holds, against those recorded beside it after each (a record beside a
    // file made now is another store's, left when that store was removed).
    commits_ = StoreCommitsOf(*db_, file);
    opening_.commits = commits_;
    std::error_code ignored;
    if (existed) {
      opening_.recordedCommits = StoreReadCommitsRecord(file);
    } else {
      std::filesystem::remove(StoreCommitsRecord(file), ignored);
    }
    // The record of the close goes before the first write: from here on only a close that ends
    // this run whole writes it again.
    std::filesystem::remove(StoreCheckedRecord(file), ignored);
    {
      SQLite::Transaction transaction(*db_);
      db_->exec(kStoreSchema);
      transaction.commit();
    }
    // From here on the record names what the file holds (it is made at the first commit).
    if (std::filesystem::exists(StoreCommitsRecord(file), ignored) && opening_.recordedCommits != commits_) {
      RecordCommits();
    }
    // The checkpoints go to a thread of their own once it runs (the commit's own checkpoint stays
    // where its connection cannot be opened).
    checkpoints_ = LogCheckpoints::Start(file);
    if (checkpoints_) sqlite3_wal_hook(db_->getHandle(), &SqliteStore::LogGrew, checkpoints_.get());
  } catch (...) {
    checkpoints_.reset();
    db_.reset();
    if (commitsRecord_ >= 0) ::close(commitsRecord_);
    commitsRecord_ = -1;
    Rethrow("opened");
  }
}

SqliteStore::~SqliteStore() {
  statements_.clear();
  if (commitsRecord_ >= 0) ::close(commitsRecord_);
  // The checkpoints' connection closes first: the last one to close checkpoints the whole log.
  if (checkpoints_) sqlite3_wal_hook(db_->getHandle(), nullptr, nullptr);
  checkpoints_.reset();
  if (!db_) return;
  // The close checkpoints every commit into the file; a close that leaves its log empty records
  // the file's stamp, so that the next open need not check the file it left.
  try {
    db_.reset();
  } catch (const std::exception&) {
    return;
  }
  std::error_code ec;
  const std::filesystem::path log = file_.string() + "-wal";
  if (std::filesystem::exists(log, ec) && (std::filesystem::file_size(log, ec) != 0 || ec)) return;
  const std::string stamp = StoreStamp(file_);
  if (stamp.empty()) return;
  const std::filesystem::path record = StoreCheckedRecord(file_);
  const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  const bool written = ::write(fd, stamp.data(), stamp.size()) == static_cast<ssize_t>(stamp.size());
  ::close(fd);
  if (!written) std::filesystem::remove(record, ec);
}

void SqliteStore::RecordCommits() {
  if (commitsRecord_ < 0) {
    commitsRecord_ = ::open(StoreCommitsRecord(file_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
  }
  char line[kCommitsRecordSize + 1];
  std::snprintf(line, sizeof line, "commits %020llu\n", static_cast<unsigned long long>(commits_));
  // One write of one size over the last: a kill leaves the one or the other.
  bool written = commitsRecord_ >= 0 &&
                 ::pwrite(commitsRecord_, line, kCommitsRecordSize, 0) == static_cast<ssize_t>(kCommitsRecordSize);
  if (written && durable_) written = ::fdatasync(commitsRecord_) == 0;
  if (!written && !recordFailed_) {
    lv::engine::Debug::LogWarning("Store: the record " + StoreCommitsRecord(file_).string() + " cannot be written (" +
                                  std::strerror(errno) + "); a damaged log of the store will not be told");
  }
  recordFailed_ = !written;
}

SQLite::Statement& SqliteStore::Prepared(const char* sql) {
  std::unique_ptr<SQLite::Statement>& kept = statements_[sql];
  if (!kept) {
    kept = std::make_unique<SQLite::Statement>(*db_, sql);
  } else {
    kept->reset();
    kept->clearBindings();
  }
  return *kept;
}

void SqliteStore::PutSetting(const char* name, const std::string& value) {
  SQLite::Statement& put = Prepared(
      "INSERT INTO settings (name, value) VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = excluded.value");
  put.bind(1, name);
  put.bind(2, value);
  put.exec();
  put.reset();
}

template <class Change>
void SqliteStore::Commit(Change&& change) {
  SQLite::Transaction transaction(*db_);
  change();
  PutSetting("commits", std::to_string(commits_ + 1));
  transaction.commit();
  // Acknowledged once recorded: a plain write survives a kill of the process (synced too when
  // durable), so an open that finds the file behind the record knows its log lost commits.
  ++commits_;
  RecordCommits();
}

bool SqliteStore::HoldsWorld() {
  try {
    SQLite::Statement get(*db_, "SELECT value FROM settings WHERE name = 'format'");
    if (!get.executeStep()) return false;
    const std::string format = get.getColumn(0).getString();
    if (format != kStoreFormat) {
      throw StateFileError("store " + file_.string() + " is of an unknown format (" + format + ")");
    }
    return true;
  } catch (...) {
    Rethrow("read");
  }
}

void SqliteStore::WriteRow(const RowId& row, const std::optional<std::string>& body) {
  // Each kind's row written and deleted by its keys (a, b, c as the kind has them); a row there
  // already is updated where it stands (its index entry and its place kept, not deleted and put
  // anew), so a commit writes fewer pages.
  struct Sql {
    const char* put;
    const char* drop;
    int keys;
  };
  static constexpr Sql kSql[] = {
      {"INSERT INTO accounts (id, body) VALUES (?1, ?2) ON CONFLICT (id) DO UPDATE SET body = excluded.body",
       "DELETE FROM accounts WHERE id = ?1", 1},
      {"INSERT INTO storage (collection, key, user_id, body) VALUES (?1, ?2, ?3, ?4)"
       " ON CONFLICT (collection, key, user_id) DO UPDATE SET body = excluded.body",
       "DELETE FROM storage WHERE collection = ?1 AND key = ?2 AND user_id = ?3", 3},
      {"INSERT INTO friends (user_id, other_id, body) VALUES (?1, ?2, ?3)"
       " ON CONFLICT (user_id, other_id) DO UPDATE SET body = excluded.body",
       "DELETE FROM friends WHERE user_id = ?1 AND other_id = ?2", 2},
      {"INSERT INTO user_groups (id, body) VALUES (?1, ?2) ON CONFLICT (id) DO UPDATE SET body = excluded.body",
       "DELETE FROM user_groups WHERE id = ?1", 1},
      {"INSERT INTO leaderboards (id, body) VALUES (?1, ?2) ON CONFLICT (id) DO UPDATE SET body = excluded.body",
       "DELETE FROM leaderboards WHERE id = ?1", 1},
      {"INSERT INTO leaderboard_records (board_id, owner_id, body) VALUES (?1, ?2, ?3)"
       " ON CONFLICT (board_id, owner_id) DO UPDATE SET body = excluded.body",
       "DELETE FROM leaderboard_records WHERE board_id = ?1 AND owner_id = ?2", 2},
      {"INSERT INTO revoked (token_id, expiry) VALUES (?1, ?2) ON CONFLICT (token_id) DO UPDATE SET expiry = "
       "excluded.expiry",
       "DELETE FROM revoked WHERE token_id = ?1", 1},
  };
  const Sql& sql = kSql[static_cast<int>(row.kind)];
  SQLite::Statement& statement = Prepared(body ? sql.put : sql.drop);
  const std::string* keys[] = {&row.a, &row.b, &row.c};
  for (int at = 0; at < sql.keys; ++at) statement.bind(at + 1, *keys[at]);
  if (body && row.kind == RowKind::Revoked) {
    statement.bind(sql.keys + 1, static_cast<std::int64_t>(std::stoll(*body)));
  } else if (body) {
    statement.bind(sql.keys + 1, *body);
  }
  statement.exec();
  statement.reset();
  if (!body && row.kind == RowKind::Board) {
    SQLite::Statement records(*db_, "DELETE FROM leaderboard_records WHERE board_id = ?1");
    records.bind(1, row.a);
    records.exec();
  }
}

void SqliteStore::Write(const PreparedCommit& commit) {
  if (commit.rows.empty() && writtenSeq_ == commit.seq) return;
  try {
    Commit([&] {
      for (const PreparedRow& row : commit.rows) WriteRow(row.row, row.body);
      if (writtenSeq_ != commit.seq) PutSetting("seq", std::to_string(commit.seq));
    });
    writtenSeq_ = commit.seq;
  } catch (...) {
    Rethrow("written");
  }
}

void SqliteStore::WriteAll(const Data& data) {
  try {
    Commit([&] { WriteAllRows(data); });
    writtenSeq_ = data.seq;
  } catch (...) {
    Rethrow("written");
  }
}

void SqliteStore::WriteAllRows(const Data& data) {
  for (const char* table : {"settings", "accounts", "storage", "friends", "user_groups", "leaderboards",
                            "leaderboard_records", "revoked"}) {
    db_->exec(std::string("DELETE FROM ") + table);
  }
  for (const RowId& row : AllRows(data)) WriteRow(row, RowBody(data, row));
  if (!data.secretFromSettings) StoreUpsertSetting(*db_, "secret", token::Hex(data.secret));
  StoreUpsertSetting(*db_, "seq", std::to_string(data.seq));
  StoreUpsertSetting(*db_, "format", kStoreFormat);
}

void SqliteStore::KeepMessage(std::uint64_t seq, const IApiChannelMessage& message) {
  try {
    Commit([&] {
      SQLite::Statement put(*db_,
                            "INSERT OR REPLACE INTO channel_messages (seq, channel_id, body) VALUES (?1, ?2, ?3)");
      put.bind(1, static_cast<std::int64_t>(seq));
      put.bind(2, message.ChannelId);
      put.bind(3, MessageBody(message));
      put.exec();
    });
  } catch (...) {
    Rethrow("written");
  }
}

void SqliteStore::DropMessage(std::uint64_t seq) {
  try {
    Commit([&] {
      SQLite::Statement drop(*db_, "DELETE FROM channel_messages WHERE seq = ?1");
      drop.bind(1, static_cast<std::int64_t>(seq));
      drop.exec();
    });
  } catch (...) {
    Rethrow("written");
  }
}

void SqliteStore::KeepNotification(std::uint64_t seq, const std::string& userId, const IApiNotification& notification) {
  try {
    Commit([&] {
      SQLite::Statement put(*db_, "INSERT OR REPLACE INTO notifications (seq, user_id, body) VALUES (?1, ?2, ?3)");
      put.bind(1, static_cast<std::int64_t>(seq));
      put.bind(2, userId);
      put.bind(3, NotificationBody(notification));
      put.exec();
    });
  } catch (...) {
    Rethrow("written");
  }
}

void SqliteStore::DropNotifications(const std::vector<std::uint64_t>& seqs) {
  if (seqs.empty()) return;
  try {
    Commit([&] {
      SQLite::Statement drop(*db_, "DELETE FROM notifications WHERE seq = ?1");
      for (const std::uint64_t seq : seqs) {
        drop.bind(1, static_cast<std::int64_t>(seq));
        drop.exec();
        drop.reset();
      }
    });
  } catch (...) {
    Rethrow("written");
  }
}

}  // namespace lv::services::gameserver::detail
