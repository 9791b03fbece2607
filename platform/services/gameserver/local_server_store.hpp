#pragma once
// LocalServer's store: the state in one SQLite file, one row per account, storage object, friend
// edge, group, leaderboard and leaderboard record, revoked token and setting, in write-ahead-log
// mode. A commit writes the rows one request changed, in one transaction; the file is read whole
// at the start and checked as strictly as the state file. Its pages are checked at the open
// (SQLite's quick check) unless the file is the one the last close left: a close that ends with
// every commit in the file records its stamp (device, inode, size, write and change times) in
// "<file>-checked", and an open that finds that stamp and an empty log takes the file as it was
// checked. Internal to LocalServer.
#include <compare>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace SQLite {
class Database;
}

namespace lv::services::gameserver::detail {

struct Data;

// What one row of the store holds.
enum class RowKind { Account, Storage, Friend, Group, Board, BoardRecord, Revoked };

// One row: its kind and key (storage: collection, key, owner; friend: user, other; leaderboard
// record: board, owner; the others: their id in `a`).
struct RowId {
  RowKind kind = RowKind::Account;
  std::string a, b, c;
  auto operator<=>(const RowId&) const = default;
};

class Store {
 public:
  // Opens the file, creating it (owner-only: it holds the token key) when missing. durable: every
  // commit is synced to the disk (survives a power loss), else to the log only (survives a kill of
  // the process). Throws StateFileError naming the file and the fault.
  Store(const std::filesystem::path& file, bool durable);
  // Closes the file; records its stamp when its log is then empty.
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // True when the file holds a world (a start has written one whole).
  bool HoldsWorld();
  // The world the file holds; StateFileError naming the file and the damaged row.
  Data Load();
  // Writes the whole state, replacing what the file holds, in one transaction; the file then
  // holds a world.
  void WriteAll(const Data& data);
  // Writes the rows named as the state has them now (a row the state lacks is deleted) and the
  // sequence counter, in one transaction; nothing when no row is named and the file holds the
  // counter already.
  void Write(const Data& data, const std::set<RowId>& rows);

  const std::filesystem::path& File() const { return file_; }
  // The store's file and its side files ("-wal", "-shm", "-journal", "-checked").
  static std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& file);

 private:
  void WriteRow(const Data& data, const RowId& row);
  [[noreturn]] void Rethrow(const char* action) const;

  std::filesystem::path file_;
  std::unique_ptr<SQLite::Database> db_;
  // The sequence counter the file holds, once known.
  std::optional<std::uint64_t> writtenSeq_;
  // The file is the one a close of this server left: its records were checked when they were
  // written or read by that run.
  bool unchangedSinceClose_ = false;
};

}  // namespace lv::services::gameserver::detail
