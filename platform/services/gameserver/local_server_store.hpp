#pragma once
// LocalServer's store: the state in one SQLite file, one row per account, storage object, friend
// edge, group, leaderboard and leaderboard record, revoked token and setting, in write-ahead-log
// mode. A commit writes the rows one request changed, in one transaction; the file is read whole
// at the start and checked as strictly as the state file. Its pages are checked at the open
// (SQLite's quick check) unless the file is the one the last close left: a close that ends with
// every commit in the file records its stamp (device, inode, size, write and change times) in
// "<file>-checked", and an open that finds that stamp and an empty log takes the file as it was
// checked. Every commit is counted in the file, and the count is recorded beside it after the
// commit ("<file>-commits"), so that an open finds the commits a damaged log lost. The chat
// history and the notifications kept for the players are rows too, each change of them one
// commit. Internal to LocalServer.
#include <compare>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/gameserver/realtime.hpp"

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

// The disk of the store is full (SQLITE_FULL, ENOSPC): nothing was written. No damage of the file
// (it is no StateFileError): the store stays whole and takes writes again once there is room.
class StoreFullError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The chat history and the players' notifications as the store keeps them, each at its place in
// the server's one order of both (what the cursors of their lists name), in that order.
struct KeptHistory {
  struct Message {
    std::uint64_t seq = 0;
    IApiChannelMessage message;
  };
  struct Notification {
    std::uint64_t seq = 0;
    std::string userId;
    IApiNotification notification;
  };
  std::vector<Message> messages;
  std::vector<Notification> notifications;
};

// What the open found of the commits: the count the file holds, the one recorded beside it
// (nullopt: no record, or none that reads), and whether the file was checked whole (its pages'
// quick check) because it was not the one a close left.
struct StoreOpening {
  std::uint64_t commits = 0;
  std::optional<std::uint64_t> recordedCommits;
  bool checkedWhole = false;
  // The acknowledged commits the file lacks: the record names more than it holds.
  std::uint64_t MissingCommits() const {
    return recordedCommits && *recordedCommits > commits ? *recordedCommits - commits : 0;
  }
};

class Store {
 public:
  // Opens the file, creating it (owner-only: it holds the token key) when missing. durable: every
  // commit is synced to the disk (survives a power loss), else to the log only (survives a kill of
  // the process). worldSigns: files that are there only once a world was kept in the file (what
  // its world wrote after it); a file that is empty or holds no world is refused when one of them,
  // or one of the store's own side files, says a world was kept in it. Throws StateFileError
  // naming the file and the fault, StoreFullError when the disk is full.
  Store(const std::filesystem::path& file, bool durable, const std::vector<std::filesystem::path>& worldSigns = {});
  // Closes the file; records its stamp when its log is then empty.
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // True when the file holds a world (a start has written one whole).
  bool HoldsWorld();
  // The world the file holds; StateFileError naming the file and the damaged row.
  Data Load();
  // The chat history and notifications the file holds; StateFileError naming the damaged row.
  KeptHistory LoadHistory();
  // Writes the whole state, replacing what the file holds, in one transaction; the file then
  // holds a world.
  void WriteAll(const Data& data);
  // Writes the rows named as the state has them now (a row the state lacks is deleted) and the
  // sequence counter, in one transaction; nothing when no row is named and the file holds the
  // counter already.
  void Write(const Data& data, const std::set<RowId>& rows);
  // Each one commit: a message of a channel's history written at its place (a new one, or an
  // edit of the one there) or taken out; a notification kept for a player, or taken out.
  void KeepMessage(std::uint64_t seq, const IApiChannelMessage& message);
  void DropMessage(std::uint64_t seq);
  void KeepNotification(std::uint64_t seq, const std::string& userId, const IApiNotification& notification);
  void DropNotifications(const std::vector<std::uint64_t>& seqs);

  const std::filesystem::path& File() const { return file_; }
  const StoreOpening& Opening() const { return opening_; }
  // The store's file and its side files ("-wal", "-shm", "-journal", "-checked", "-commits").
  static std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& file);

 private:
  void WriteRow(const Data& data, const RowId& row);
  void WriteAllRows(const Data& data);
  // Runs `write` and counts the commit in one transaction, then records the count beside the file.
  template <class Change>
  void Commit(Change&& change);
  void RecordCommits();
  [[noreturn]] void Rethrow(const char* action) const;

  std::filesystem::path file_;
  bool durable_ = false;
  std::unique_ptr<SQLite::Database> db_;
  // The sequence counter the file holds, once known.
  std::optional<std::uint64_t> writtenSeq_;
  // The file is the one a close of this server left: its records were checked when they were
  // written or read by that run.
  bool unchangedSinceClose_ = false;
  StoreOpening opening_;
  // The commits the file holds.
  std::uint64_t commits_ = 0;
  // The record of the commits ("<file>-commits"), open for the store's life; -1 when it cannot be.
  int commitsRecord_ = -1;
  bool recordFailed_ = false;  // its last write failed (told once)
};

}  // namespace lv::services::gameserver::detail
