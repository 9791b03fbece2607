#include "services/gameserver/local_server_store.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json.hpp>

#include <array>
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
#include <system_error>

#include "base/json/strict_object.hpp"
#include "base/json/string_scan.hpp"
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
std::optional<std::string> StoreWorldSign(const std::filesystem::path& file, const std::vector<std::filesystem::path>& signs,
                                          bool fileEmpty) {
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

// ---------------------------------------------------------------- the chat history's rows

[[noreturn]] void StoreHistoryFault(const std::string& where, std::string_view what) {
  throw StateFileError(where + " " + std::string(what));
}

json::object StoreMessageJson(const IApiChannelMessage& m) {
  return {{"channel_id", m.ChannelId},   {"message_id", m.MessageId},   {"code", m.Code},
          {"sender_id", m.SenderId},     {"username", m.Username},      {"content", m.Content},
          {"create_time", m.CreateTime}, {"update_time", m.UpdateTime}, {"persistent", m.Persistent},
          {"room_name", m.RoomName},     {"group_id", m.GroupId},       {"user_id_one", m.UserIdOne},
          {"user_id_two", m.UserIdTwo}};
}

json::object StoreNotificationJson(const IApiNotification& n) {
  return {{"id", n.Id},          {"subject", n.Subject},       {"content", n.Content}, {"code", n.Code},
          {"sender_id", n.SenderId}, {"create_time", n.CreateTime}, {"persistent", n.Persistent}};
}

// The row's body as a JSON object; a StateFileError naming the row when it is not one.
json::value StoreHistoryBody(const SQLite::Column& column, const std::string& where) {
  boost::system::error_code ec;
  json::value body = json::parse(column.getString(), ec);
  if (ec || !body.is_object()) throw StateFileError(where + " is not a JSON object");
  return body;
}

std::int32_t StoreCode(const lv::json::StrictObject& in) {
  const std::int64_t code = in.Int("code");
  if (code < INT32_MIN || code > INT32_MAX) in.Fail(in.Path("code"), "is out of range");
  return static_cast<std::int32_t>(code);
}

// True when the store is the one a close of this server left, checked at its open and written by
// it alone: the record names its present stamp and its log is empty (every commit is in the file).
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

// The characters a text of a flat body holds as they are: ASCII from the space up, but the quote
// and the backslash.
constexpr auto kFlatPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// A text of a flat body from after its opening quote to after its closing one, written from `into`
// on (never more than it reads) and `into` moved past it; false when the text holds what the flat
// reading leaves to the parser (a \u escape, a control character, a byte outside ASCII) or does
// not end.
bool StoreFlatText(const char*& from, const char* end, char*& into) {
  // Locals: a write through a char pointer may alias the references.
  const char* at = from;
  char* to = into;
  bool ended = false;
  while (true) {
    // Eight characters at a time while none of them is a quote, a backslash, a control character
    // or outside ASCII (the space written is the caller's, at least as long as what is left to read).
    lv::json::CopyPlainStringBytes(at, end, to, true);
    if (at == end) break;
    const char c = *at++;
    if (kFlatPlain[static_cast<unsigned char>(c)]) {
      *to++ = c;
      continue;
    }
    if (c == '"') {
      ended = true;
      break;
    }
    if (c != '\\' || at == end) break;
    const char escaped = *at++;
    switch (escaped) {
      case '"': *to++ = '"'; continue;
      case '\\': *to++ = '\\'; continue;
      case '/': *to++ = '/'; continue;
      case 'b': *to++ = '\b'; continue;
      case 'f': *to++ = '\f'; continue;
      case 'n': *to++ = '\n'; continue;
      case 'r': *to++ = '\r'; continue;
      case 't': *to++ = '\t'; continue;
      default: break;
    }
    break;
  }
  from = at;
  into = to;
  return ended;
}

// A body of the shape the store writes for a record with no list or object in it, read without
// the general parser: one object of texts, integers of up to 18 digits, true, false and null, with
// no space, no key given twice, nothing after it and every text as StoreFlatText reads it. Any
// other body gives nothing (the parser then reads it): what this gives is what the parser would.
std::optional<json::value> StoreParseFlatBody(std::string_view body, const json::storage_ptr& resource) {
  const char* at = body.data();
  const char* const end = at + body.size();
  if (at == end || *at++ != '{') return std::nullopt;
  json::object object(resource);
  // The texts read, each no longer than its part of the body.
  const std::unique_ptr<char[]> space(new char[body.size()]);
  if (at < end && *at == '}') {
    ++at;
  } else {
    while (true) {
      char* to = space.get();
      if (at == end || *at++ != '"' || !StoreFlatText(at, end, to)) return std::nullopt;
      const std::string_view key(space.get(), static_cast<std::size_t>(to - space.get()));
      if (at == end || *at++ != ':' || at == end || object.contains(key)) return std::nullopt;
      const char first = *at;
      if (first == '"') {
        ++at;
        char* const text = to;
        if (!StoreFlatText(at, end, to)) return std::nullopt;
        object.emplace(key, json::string(std::string_view(text, static_cast<std::size_t>(to - text)), resource));
      } else if (first == '-' || (first >= '0' && first <= '9')) {
        const bool negative = first == '-';
        if (negative) ++at;
        const char* digits = at;
        std::int64_t value = 0;
        for (; at < end && *at >= '0' && *at <= '9'; ++at) {
          if (at - digits < 18) value = value * 10 + (*at - '0');
        }
        const std::size_t count = static_cast<std::size_t>(at - digits);
        // No digit, a leading zero, a minus zero or a number that may not fit: the parser's.
        if (count == 0 || count > 18 || (*digits == '0' && (count > 1 || negative))) return std::nullopt;
        object.emplace(key, negative ? -value : value);
      } else if (body.substr(static_cast<std::size_t>(at - body.data()), 4) == "true") {
        at += 4;
        object.emplace(key, true);
      } else if (body.substr(static_cast<std::size_t>(at - body.data()), 5) == "false") {
        at += 5;
        object.emplace(key, false);
      } else if (body.substr(static_cast<std::size_t>(at - body.data()), 4) == "null") {
        at += 4;
        object.emplace(key, nullptr);
      } else {
        return std::nullopt;
      }
      if (at == end) return std::nullopt;
      const char next = *at++;
      if (next == '}') break;
      if (next != ',') return std::nullopt;
    }
  }
  if (at != end) return std::nullopt;
  return json::value(std::move(object));
}

// The row's body as a JSON object in `resource`; null when it is not one.
json::value StoreParseBody(json::parser& parser, json::storage_ptr resource, const SQLite::Column& column) {
  const char* text = column.getText();
  const std::size_t size = static_cast<std::size_t>(column.getBytes());
  if (auto flat = StoreParseFlatBody(std::string_view(text, size), resource)) return std::move(*flat);
  parser.reset(std::move(resource));
  boost::system::error_code ec;
  parser.write(text, size, ec);
  if (ec) return nullptr;
  json::value value = parser.release();
  if (!value.is_object()) return nullptr;
  return value;
}

void StoreUpsertSetting(SQLite::Database& db, const char* name, const std::string& value) {
  SQLite::Statement put(db, "INSERT OR REPLACE INTO settings (name, value) VALUES (?1, ?2)");
  put.bind(1, name);
  put.bind(2, value);
  put.exec();
}

}  // namespace

std::vector<std::filesystem::path> Store::FilesOf(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> files{file};
  for (const char* suffix : kStoreSideFiles) files.emplace_back(file.string() + suffix);
  return files;
}

void Store::Rethrow(const char* action) const {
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

Store::Store(const std::filesystem::path& file, bool durable, const std::vector<std::filesystem::path>& worldSigns)
    : file_(file), durable_(durable) {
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
    db_->exec("PRAGMA journal_size_limit=0");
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
  } catch (...) {
    db_.reset();
    if (commitsRecord_ >= 0) ::close(commitsRecord_);
    commitsRecord_ = -1;
    Rethrow("opened");
  }
}

Store::~Store() {
  if (commitsRecord_ >= 0) ::close(commitsRecord_);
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

void Store::RecordCommits() {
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

template <class Change>
void Store::Commit(Change&& change) {
  SQLite::Transaction transaction(*db_);
  change();
  StoreUpsertSetting(*db_, "commits", std::to_string(commits_ + 1));
  transaction.commit();
  // Acknowledged once recorded: a plain write survives a kill of the process (synced too when
  // durable), so an open that finds the file behind the record knows its log lost commits.
  ++commits_;
  RecordCommits();
}

bool Store::HoldsWorld() {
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

Data Store::Load() {
  try {
    // The object texts of a file unchanged since its close are those its run checked.
    DataReader reader(unchangedSinceClose_);
    // The first fault of a record waits until every row is read: a row that is not a JSON object
    // (or a record naming no leaderboard) is told before it, as the state's whole document would
    // tell it. Records after a fault are not read.
    std::exception_ptr fault;
    const auto read = [&](auto&& step) {
      if (fault) return;
      try {
        step();
      } catch (const StateFileError&) {
        fault = std::current_exception();
      }
    };
    {
      std::optional<std::string> secret;
      std::uint64_t seq = 0;
      SQLite::Statement settings(*db_, "SELECT name, value FROM settings");
      while (settings.executeStep()) {
        const std::string name = settings.getColumn(0).getString();
        const std::string value = settings.getColumn(1).getString();
        if (name == "secret") secret = value;
        if (name == "seq") {
          try {
            writtenSeq_ = std::stoull(value);
            seq = *writtenSeq_;
          } catch (const std::exception&) {
            throw StateFileError("store " + file_.string() + ": the setting seq is not a count");
          }
        }
      }
      read([&] {
        if (secret) reader.Secret(*secret);
        reader.Seq(seq);
      });
    }
    // Each body is parsed into a document of its own, in space kept from row to row, and read into
    // its record at once.
    json::parser parser;
    std::vector<unsigned char> space(64 * 1024);
    auto rows = [&](const char* sql, const char* table, auto&& record) {
      SQLite::Statement select(*db_, sql);
      for (std::size_t index = 0; select.executeStep(); ++index) {
        json::monotonic_resource resource(space.data(), space.size());
        const json::value body = StoreParseBody(parser, &resource, select.getColumn(1));
        if (body.is_null()) {
          throw StateFileError("store " + file_.string() + ": the row " + std::string(table) + " " +
                               select.getColumn(0).getString() + " is not a JSON object");
        }
        read([&] { record(body, index); });
      }
    };
    rows("SELECT id, body FROM accounts ORDER BY id", "accounts",
         [&](const json::value& body, std::size_t index) { reader.Account(body, index); });
    rows("SELECT collection || '/' || key || '/' || user_id, body FROM storage", "storage",
         [&](const json::value& body, std::size_t index) { reader.Storage(body, index); });
    rows("SELECT user_id || '/' || other_id, body FROM friends", "friends",
         [&](const json::value& body, std::size_t index) { reader.Friend(body, index); });
    rows("SELECT id, body FROM user_groups", "user_groups",
         [&](const json::value& body, std::size_t index) { reader.Group(body, index); });
    // The boards are read once their records are in them.
    json::array boards;
    rows("SELECT id, body FROM leaderboards", "leaderboards",
         [&](const json::value& body, std::size_t) { boards.push_back(body); });
    std::map<std::string, std::size_t> boardAt;
    for (std::size_t i = 0; i < boards.size(); ++i) {
      auto& board = boards[i].as_object();
      board["records"] = json::array();
      if (const auto* id = board.if_contains("id"); id && id->is_string()) boardAt[std::string(id->get_string())] = i;
    }
    {
      SQLite::Statement records(*db_, "SELECT board_id, owner_id, body FROM leaderboard_records");
      while (records.executeStep()) {
        const std::string board = records.getColumn(0).getString();
        const std::string where = "leaderboard_records " + board + "/" + records.getColumn(1).getString();
        auto at = boardAt.find(board);
        if (at == boardAt.end()) {
          throw StateFileError("store " + file_.string() + ": the row " + where + " names no leaderboard");
        }
        json::monotonic_resource resource(space.data(), space.size());
        const json::value body = StoreParseBody(parser, &resource, records.getColumn(2));
        if (body.is_null()) throw StateFileError("store " + file_.string() + ": the row " + where + " is not a JSON object");
        boards[at->second].as_object()["records"].as_array().push_back(body);
      }
    }
    for (std::size_t i = 0; i < boards.size(); ++i) read([&] { reader.Board(boards[i], i); });
    {
      SQLite::Statement select(*db_, "SELECT token_id, expiry FROM revoked");
      while (select.executeStep()) {
        const std::string token = select.getColumn(0).getString();
        const std::int64_t expiry = select.getColumn(1).getInt64();
        read([&] { reader.Revoked(token, expiry); });
      }
    }
    if (fault) {
      try {
        std::rethrow_exception(fault);
      } catch (const StateFileError& e) {
        throw StateFileError("store " + file_.string() + ": " + e.what());
      }
    }
    return reader.Finish();
  } catch (...) {
    Rethrow("read");
  }
}

void Store::WriteRow(const Data& data, const RowId& row) {
  auto put = [&](const char* sql, std::initializer_list<std::string> keys, const json::object& body) {
    SQLite::Statement statement(*db_, sql);
    int at = 1;
    for (const auto& key : keys) statement.bind(at++, key);
    statement.bind(at, json::serialize(body));
    statement.exec();
  };
  auto drop = [&](const char* sql, std::initializer_list<std::string> keys) {
    SQLite::Statement statement(*db_, sql);
    int at = 1;
    for (const auto& key : keys) statement.bind(at++, key);
    statement.exec();
  };
  switch (row.kind) {
    case RowKind::Account:
      if (auto it = data.accounts.find(row.a); it != data.accounts.end()) {
        put("INSERT OR REPLACE INTO accounts (id, body) VALUES (?1, ?2)", {row.a}, AccountJson(it->second));
      } else {
        drop("DELETE FROM accounts WHERE id = ?1", {row.a});
      }
      break;
    case RowKind::Storage:
      if (auto it = data.storage.find({row.a, row.b, row.c}); it != data.storage.end()) {
        put("INSERT OR REPLACE INTO storage (collection, key, user_id, body) VALUES (?1, ?2, ?3, ?4)",
            {row.a, row.b, row.c}, StorageJson(it->first, it->second));
      } else {
        drop("DELETE FROM storage WHERE collection = ?1 AND key = ?2 AND user_id = ?3", {row.a, row.b, row.c});
      }
      break;
    case RowKind::Friend: {
      const FriendEdge* edge = nullptr;
      if (auto list = data.friends.find(row.a); list != data.friends.end()) {
        if (auto it = list->second.find(row.b); it != list->second.end()) edge = &it->second;
      }
      if (edge) {
        put("INSERT OR REPLACE INTO friends (user_id, other_id, body) VALUES (?1, ?2, ?3)", {row.a, row.b},
            FriendJson(row.a, row.b, *edge));
      } else {
        drop("DELETE FROM friends WHERE user_id = ?1 AND other_id = ?2", {row.a, row.b});
      }
      break;
    }
    case RowKind::Group:
      if (auto it = data.groups.find(row.a); it != data.groups.end()) {
        put("INSERT OR REPLACE INTO user_groups (id, body) VALUES (?1, ?2)", {row.a}, GroupJson(it->second));
      } else {
        drop("DELETE FROM user_groups WHERE id = ?1", {row.a});
      }
      break;
    case RowKind::Board:
      if (auto it = data.boards.find(row.a); it != data.boards.end()) {
        put("INSERT OR REPLACE INTO leaderboards (id, body) VALUES (?1, ?2)", {row.a}, BoardJson(it->second));
      } else {
        drop("DELETE FROM leaderboards WHERE id = ?1", {row.a});
        drop("DELETE FROM leaderboard_records WHERE board_id = ?1", {row.a});
      }
      break;
    case RowKind::BoardRecord: {
      const BoardRecordRec* record = nullptr;
      if (auto board = data.boards.find(row.a); board != data.boards.end()) {
        if (auto it = board->second.records.find(row.b); it != board->second.records.end()) record = &it->second;
      }
      if (record) {
        put("INSERT OR REPLACE INTO leaderboard_records (board_id, owner_id, body) VALUES (?1, ?2, ?3)",
            {row.a, row.b}, BoardRecordJson(*record));
      } else {
        drop("DELETE FROM leaderboard_records WHERE board_id = ?1 AND owner_id = ?2", {row.a, row.b});
      }
      break;
    }
    case RowKind::Revoked:
      if (auto it = data.revoked.find(row.a); it != data.revoked.end()) {
        SQLite::Statement statement(*db_, "INSERT OR REPLACE INTO revoked (token_id, expiry) VALUES (?1, ?2)");
        statement.bind(1, row.a);
        statement.bind(2, static_cast<std::int64_t>(it->second));
        statement.exec();
      } else {
        drop("DELETE FROM revoked WHERE token_id = ?1", {row.a});
      }
      break;
  }
}

void Store::Write(const Data& data, const std::set<RowId>& rows) {
  if (rows.empty() && writtenSeq_ == data.seq) return;
  try {
    Commit([&] {
      for (const RowId& row : rows) WriteRow(data, row);
      StoreUpsertSetting(*db_, "seq", std::to_string(data.seq));
    });
    writtenSeq_ = data.seq;
  } catch (...) {
    Rethrow("written");
  }
}

void Store::WriteAll(const Data& data) {
  try {
    Commit([&] { WriteAllRows(data); });
    writtenSeq_ = data.seq;
  } catch (...) {
    Rethrow("written");
  }
}

void Store::WriteAllRows(const Data& data) {
  for (const char* table : {"settings", "accounts", "storage", "friends", "user_groups", "leaderboards",
                            "leaderboard_records", "revoked"}) {
    db_->exec(std::string("DELETE FROM ") + table);
  }
  for (const auto& [id, account] : data.accounts) WriteRow(data, {RowKind::Account, id, {}, {}});
  for (const auto& [key, rec] : data.storage) WriteRow(data, {RowKind::Storage, key.collection, key.key, key.userId});
  for (const auto& [user, edges] : data.friends) {
    for (const auto& [other, edge] : edges) WriteRow(data, {RowKind::Friend, user, other, {}});
  }
  for (const auto& [id, group] : data.groups) WriteRow(data, {RowKind::Group, id, {}, {}});
  for (const auto& [id, board] : data.boards) {
    WriteRow(data, {RowKind::Board, id, {}, {}});
    for (const auto& [owner, record] : board.records) WriteRow(data, {RowKind::BoardRecord, id, owner, {}});
  }
  for (const auto& [token, expiry] : data.revoked) WriteRow(data, {RowKind::Revoked, token, {}, {}});
  if (!data.secretFromSettings) StoreUpsertSetting(*db_, "secret", token::Hex(data.secret));
  StoreUpsertSetting(*db_, "seq", std::to_string(data.seq));
  StoreUpsertSetting(*db_, "format", kStoreFormat);
}

KeptHistory Store::LoadHistory() {
  try {
    KeptHistory kept;
    try {
      SQLite::Statement messages(*db_, "SELECT seq, channel_id, body FROM channel_messages ORDER BY seq");
      while (messages.executeStep()) {
        const std::int64_t seq = messages.getColumn(0).getInt64();
        const std::string where = "the row channel_messages " + std::to_string(seq);
        if (seq <= 0) throw StateFileError(where + " is at no place");
        const json::value body = StoreHistoryBody(messages.getColumn(2), where);
        const lv::json::StrictObject in(body, where, &StoreHistoryFault);
        IApiChannelMessage m;
        m.ChannelId = in.Str("channel_id");
        if (m.ChannelId.empty() || m.ChannelId != messages.getColumn(1).getString()) {
          in.Fail(in.Path("channel_id"), "is not its row's channel");
        }
        m.MessageId = in.Str("message_id");
        if (m.MessageId.empty()) in.Fail(in.Path("message_id"), "is empty");
        m.Code = StoreCode(in);
        m.SenderId = in.Str("sender_id");
        m.Username = in.Str("username");
        m.Content = in.JsonObjectText("content");
        m.CreateTime = in.Str("create_time");
        m.UpdateTime = in.Str("update_time");
        m.Persistent = in.Bool("persistent");
        m.RoomName = in.Str("room_name");
        m.GroupId = in.Str("group_id");
        m.UserIdOne = in.Str("user_id_one");
        m.UserIdTwo = in.Str("user_id_two");
        kept.messages.push_back({static_cast<std::uint64_t>(seq), std::move(m)});
      }
      SQLite::Statement notifications(*db_, "SELECT seq, user_id, body FROM notifications ORDER BY seq");
      while (notifications.executeStep()) {
        const std::int64_t seq = notifications.getColumn(0).getInt64();
        const std::string where = "the row notifications " + std::to_string(seq);
        if (seq <= 0) throw StateFileError(where + " is at no place");
        const json::value body = StoreHistoryBody(notifications.getColumn(2), where);
        const lv::json::StrictObject in(body, where, &StoreHistoryFault);
        IApiNotification n;
        n.Id = in.Str("id");
        if (n.Id.empty()) in.Fail(in.Path("id"), "is empty");
        n.Subject = in.Str("subject");
        n.Content = in.JsonObjectText("content");
        n.Code = StoreCode(in);
        n.SenderId = in.Str("sender_id");
        n.CreateTime = in.Str("create_time");
        n.Persistent = in.Bool("persistent");
        std::string userId = notifications.getColumn(1).getString();
        if (userId.empty()) throw StateFileError(where + " names no player");
        kept.notifications.push_back({static_cast<std::uint64_t>(seq), std::move(userId), std::move(n)});
      }
    } catch (const StateFileError& e) {
      throw StateFileError("store " + file_.string() + ": " + e.what());
    }
    return kept;
  } catch (...) {
    Rethrow("read");
  }
}

void Store::KeepMessage(std::uint64_t seq, const IApiChannelMessage& message) {
  try {
    Commit([&] {
      SQLite::Statement put(*db_, "INSERT OR REPLACE INTO channel_messages (seq, channel_id, body) VALUES (?1, ?2, ?3)");
      put.bind(1, static_cast<std::int64_t>(seq));
      put.bind(2, message.ChannelId);
      put.bind(3, json::serialize(StoreMessageJson(message)));
      put.exec();
    });
  } catch (...) {
    Rethrow("written");
  }
}

void Store::DropMessage(std::uint64_t seq) {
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

void Store::KeepNotification(std::uint64_t seq, const std::string& userId, const IApiNotification& notification) {
  try {
    Commit([&] {
      SQLite::Statement put(*db_, "INSERT OR REPLACE INTO notifications (seq, user_id, body) VALUES (?1, ?2, ?3)");
      put.bind(1, static_cast<std::int64_t>(seq));
      put.bind(2, userId);
      put.bind(3, json::serialize(StoreNotificationJson(notification)));
      put.exec();
    });
  } catch (...) {
    Rethrow("written");
  }
}

void Store::DropNotifications(const std::vector<std::uint64_t>& seqs) {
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
