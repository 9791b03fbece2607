#pragma once
// LocalServer's store in one SQLite file, in write-ahead-log mode. Its pages are checked at the
// open (SQLite's quick check) unless the file is the one the last close left: a close that ends
// with every commit in the file records its stamp (device, inode, size, write and change times) in
// "<file>-checked", and an open that finds that stamp and an empty log takes the file as it was
// checked. Every commit is counted in the file, and the count is recorded beside it after the
// commit ("<file>-commits"), so that an open finds the commits a damaged log lost. Internal to
// LocalServer.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/gameserver/local_server_store.hpp"

namespace SQLite {
class Database;
class Statement;
}
struct sqlite3;

namespace lv::services::gameserver::detail {

class SqliteStore final : public Store {
 public:
  // Opens the file, creating it (owner-only: it holds the token key) when missing. durable: every
  // commit is synced to the disk (survives a power loss), else to the log only (survives a kill of
  // the process). worldSigns: files that are there only once a world was kept in the file (what
  // its world wrote after it); a file that is empty or holds no world is refused when one of them,
  // or one of the store's own side files, says a world was kept in it. Throws StateFileError
  // naming the file and the fault, StoreFullError when the disk is full.
  SqliteStore(const std::filesystem::path& file, bool durable,
              const std::vector<std::filesystem::path>& worldSigns = {});
  // Closes the file; records its stamp when its log is then empty.
  ~SqliteStore() override;

  bool HoldsWorld() override;
  void WriteAll(const Data& data) override;
  void Write(const PreparedCommit& commit) override;
  // A commit of the log alone (no sync) costs a few tens of microseconds, less than the wait of a
  // large group's first members; a synced one the sync's milliseconds.
  static constexpr std::size_t kLogGroupLimit = 32;
  std::size_t GroupLimit() const override { return durable_ ? kGroupLimit : kLogGroupLimit; }
  void KeepMessage(std::uint64_t seq, const IApiChannelMessage& message) override;
  void DropMessage(std::uint64_t seq) override;
  void KeepNotification(std::uint64_t seq, const std::string& userId, const IApiNotification& notification) override;
  void DropNotifications(const std::vector<std::uint64_t>& seqs) override;

  const std::filesystem::path& File() const { return file_; }
  // The store's file and its side files ("-wal", "-shm", "-journal", "-checked", "-commits").
  static std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& file);

 protected:
  std::unique_ptr<Rows> Select(const char* sql) override;
  bool BodiesChecked() const override { return unchangedSinceClose_; }
  void SeqRead(std::uint64_t seq) override { writtenSeq_ = seq; }
  [[noreturn]] void Rethrow(const char* action) const override;

 private:
  void WriteRow(const RowId& row, const std::optional<std::string>& body);
  void WriteAllRows(const Data& data);
  // Runs `write` and counts the commit in one transaction, then records the count beside the file.
  template <class Change>
  void Commit(Change&& change);
  void RecordCommits();
  // The statement of that text, prepared at its first use and kept for the next (reset, its
  // bindings cleared).
  SQLite::Statement& Prepared(const char* sql);
  void PutSetting(const char* name, const std::string& value);
  // The log's checkpoints, on a connection and a thread of their own.
  class LogCheckpoints;
  // SQLite's call after each commit, with the log's pages: asks the thread for a checkpoint when
  // one is due, and checkpoints in the commit what the thread's left (or all of it, when the
  // thread did not get through one).
  static int LogGrew(void* checkpoints, sqlite3* db, const char* schema, int pages);

  std::filesystem::path file_;
  bool durable_ = false;
  std::unique_ptr<SQLite::Database> db_;
  // Null when the commits checkpoint the log themselves; gone before db_.
  std::unique_ptr<LogCheckpoints> checkpoints_;
  // The statements of the commits, by their text (each a literal of this file); gone before db_.
  std::map<const char*, std::unique_ptr<SQLite::Statement>> statements_;
  // The sequence counter the file holds, once known.
  std::optional<std::uint64_t> writtenSeq_;
  // The file is the one a close of this server left: its records were checked when they were
  // written or read by that run.
  bool unchangedSinceClose_ = false;
  // The commits the file holds.
  std::uint64_t commits_ = 0;
  // The record of the commits ("<file>-commits"), open for the store's life; -1 when it cannot be.
  int commitsRecord_ = -1;
  bool recordFailed_ = false;  // its last write failed (told once)
};

}  // namespace lv::services::gameserver::detail
