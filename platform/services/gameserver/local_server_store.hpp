#pragma once
// LocalServer's store, what every kind of it answers: one row per account, storage object, friend
// edge, group, leaderboard and leaderboard record, revoked token and setting, and one per message
// of the chat history and notification kept, in the same tables whatever keeps them (an SQLite
// file, local_server_sqlite_store; a PostgreSQL database, postgresql/postgres_store). A commit
// writes the rows one request changed, in one transaction of the store; the rows are read whole
// at the start and checked as strictly as the state file. Internal to LocalServer.
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/gameserver/realtime.hpp"

namespace lv::services::gameserver::detail {

struct Data;
struct JournalEntry;

// What one row of the store holds.
enum class RowKind { Account, Storage, Friend, Group, Board, BoardRecord, Revoked };

// One row: its kind and key (storage: collection, key, owner; friend: user, other; leaderboard
// record: board, owner; the others: their id in `a`).
struct RowId {
  RowKind kind = RowKind::Account;
  std::string a, b, c;
  auto operator<=>(const RowId&) const = default;
};

// What a changed row held when its transaction began, as far as a store shared with other
// processes checks it at the commit: whether it was there, a storage object's version and an
// account's wallet.
struct RowBefore {
  bool existed = false;
  std::string version;
  std::string wallet;
};
using RowChanges = std::map<RowId, RowBefore>;

// A commit's rows as the state held them when it was taken (Store::Prepare), to be written while
// the state goes on changing: each row's body (nullopt: the row is deleted), what it held before
// and whether an account's wallet moved; and the sequence counter. `checked` is what a later
// write of the row is checked against, as RowBefore holds it: an account's wallet, a storage
// object's version (empty for the other kinds and for a row deleted).
struct PreparedRow {
  RowId row;
  RowBefore before;
  std::optional<std::string> body;
  bool walletMoves = false;
  std::string checked;
};
struct PreparedCommit {
  std::vector<PreparedRow> rows;
  std::uint64_t seq = 0;
};

// The disk of the store is full (SQLITE_FULL, ENOSPC, PostgreSQL's disk_full): nothing was
// written. No damage of the store (it is no StateFileError): it takes writes again once there is
// room.
class StoreFullError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A row the commit writes was changed in the store by another process since this one read it (a
// storage object of another version, an account whose wallet moved): nothing was written.
class StoreConflictError : public std::runtime_error {
 public:
  StoreConflictError(const std::string& what, RowKind kind) : std::runtime_error(what), kind_(kind) {}
  RowKind Kind() const { return kind_; }

 private:
  RowKind kind_;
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

// What the open found of the commits: the count the store holds, the one recorded beside it
// (nullopt: no record, or none that reads), and whether the store was checked whole because it
// was not the one a close left. A store that keeps no such record leaves them all empty.
struct StoreOpening {
  std::uint64_t commits = 0;
  std::optional<std::uint64_t> recordedCommits;
  bool checkedWhole = false;
  // The acknowledged commits the store lacks: the record names more than it holds.
  std::uint64_t MissingCommits() const {
    return recordedCommits && *recordedCommits > commits ? *recordedCommits - commits : 0;
  }
};

class Store {
 public:
  virtual ~Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // True when the store holds a world (a start has written one whole).
  virtual bool HoldsWorld() = 0;
  // The world the store holds; StateFileError naming the store and the damaged row.
  virtual Data Load();
  // The chat history and notifications the store holds; StateFileError naming the damaged row.
  KeptHistory LoadHistory();
  // Writes the whole state, replacing what the store holds, in one transaction; the store then
  // holds a world.
  virtual void WriteAll(const Data& data) = 0;
  // The start has read the world or written one, and made its own start-up writes: a store
  // shared with other processes lets another process's start look at it from here on.
  virtual void EndStart() {}
  // The rows named as the state has them now (a row the state lacks is deleted), in their order,
  // and the state's sequence counter: what Write writes. `held`: the rows a transaction still open
  // changed since, each by its first entry, whose value (from before that transaction) is written.
  static PreparedCommit Prepare(const Data& data, const RowChanges& rows,
                                const std::map<RowId, const JournalEntry*>& held = {});
  // Writes the prepared rows and the sequence counter in one transaction; nothing when no row is
  // named and the store holds the counter already. A store shared with other processes checks
  // each row against what it held before (StoreConflictError, nothing written). Needs nothing of
  // the state: it runs while the server goes on.
  virtual void Write(const PreparedCommit& commit) = 0;
  // The most transactions a commit holds. Their group stays open while others wait to begin theirs,
  // and each member's answer waits for the group: where a commit costs a sync or a round trip, a
  // large group saves many; where it is cheaper than that wait, a small one answers sooner.
  static constexpr std::size_t kGroupLimit = 64;
  virtual std::size_t GroupLimit() const { return kGroupLimit; }
  // Each one commit: a message of a channel's history written at its place (a new one, or an
  // edit of the one there) or taken out; a notification kept for a player, or taken out.
  virtual void KeepMessage(std::uint64_t seq, const IApiChannelMessage& message) = 0;
  virtual void DropMessage(std::uint64_t seq) = 0;
  virtual void KeepNotification(std::uint64_t seq, const std::string& userId, const IApiNotification& notification) = 0;
  virtual void DropNotifications(const std::vector<std::uint64_t>& seqs) = 0;
  // The next number of one of the store's sequences (kSequences), shared by every process on the
  // store; nullopt: the store keeps none (the process counts on its own).
  virtual std::optional<std::uint64_t> NextInSequence(std::string_view name);
  // Whether those five (the kept history's changes and the sequences) go over a connection of the
  // store's own, which any thread may use at any time: while a commit is written or a look made,
  // and without the server's lock. Otherwise they wait for the store to be idle, under the lock.
  virtual bool KeepsApart() const { return false; }

  // The rows other processes on the store changed since the last call (since the load, at the
  // first), each with what the store holds now (JournalEntry::old: the row's value, monostate when
  // it is gone), in the order of their commits; nullopt when the store no longer lists them all
  // (the process was idle past what it keeps) and the world is to be read whole again. A store no
  // other process writes lists none.
  std::optional<std::vector<JournalEntry>> ReadChanges();
  // A look at the other processes' changes on a connection of the store's own, made while a commit
  // of this process's is being written: the changes as ReadChanges gives them, when none of the
  // rows it lists is one that `pending` names (a row of this process's changes not yet written,
  // which a refused commit would put back over what the look read). Otherwise, and where the store
  // has no such connection (LooksApart) or it fails, nullopt: nothing is taken, and the next
  // ReadChanges lists those changes again.
  std::optional<std::vector<JournalEntry>> ReadChangesApart(const std::function<bool(const RowId&)>& pending);
  virtual bool LooksApart() const { return false; }
  // The sequence counter the store held at the last ReadChanges (0 where no other process writes
  // it): the numbers this process hands out after the look come after those another one committed
  // before it.
  virtual std::uint64_t SeqListed() const { return 0; }
  // Whether the last commit (Write) read the list of other processes' changes after it, in its own
  // round trip: the next ReadChanges takes that list, and stands on what was committed before it.
  virtual bool ChangesListedWithCommit() const { return false; }
  // The list read with the last commit is let go unread (the process could not take it in then):
  // the next ReadChanges reads the list anew.
  virtual void ForgetChangesListed() {}
  // Whether other processes write the store (a look at their changes is a round trip to it).
  virtual bool SharedWithOthers() const { return false; }
  // Sends a look at the other processes' changes without waiting for it: the next ReadChanges
  // (which has to be the store's next use, from any thread) reads what it found, as of a moment
  // after this call. False when the store cannot (then ReadChanges looks as it always does).
  virtual bool SendChangesLook() { return false; }

  // The sequences a store shared by processes keeps: the gacha machines' pulls, and the one order
  // of the kept messages and notifications (their places, which the lists' cursors name) and of
  // the matches listed across the processes.
  static constexpr std::string_view kSequences[] = {"gacha_pulls", "kept_order"};

  // One query's rows, column by column; a text stays valid until the next step.
  class Rows {
   public:
    virtual ~Rows() = default;
    virtual bool Next() = 0;
    virtual std::string_view Text(int column) = 0;
    virtual std::int64_t Int(int column) = 0;
  };

  // A message's and a notification's row body, and each read back from one (StateFileError naming
  // `where` and the member at fault).
  static std::string MessageBody(const IApiChannelMessage& message);
  static std::string NotificationBody(const IApiNotification& notification);
  // A message read from a row of `rowChannel` (when given) is of that channel.
  static IApiChannelMessage ReadMessageBody(std::string_view body, const std::string& where,
                                            std::string_view rowChannel = {});
  static IApiNotification ReadNotificationBody(std::string_view body, const std::string& where);

  // What names the store in messages: the file, or the database's address without its password.
  const std::string& Name() const { return name_; }
  const StoreOpening& Opening() const { return opening_; }

 protected:
  explicit Store(std::string name) : name_(std::move(name)) {}

  // The rows of a query of no parameters.
  virtual std::unique_ptr<Rows> Select(const char* sql) = 0;
  // A row another process changed, with its body as the store held it when the list was read (a
  // revoked token's: its expiry's digits; a board's: without its records); nullopt when the store
  // lacked it then.
  struct ChangedRow {
    RowId row;
    std::optional<std::string> body;
  };
  // The rows other processes changed since the last call, each once, oldest first, read with their
  // bodies in one look (what the list names and what the rows hold are of one moment); nullopt when
  // some of them are no longer listed.
  virtual std::optional<std::vector<ChangedRow>> ChangedRows() { return std::vector<ChangedRow>{}; }
  // The same, read on the connection of the looks apart; nullopt when it cannot be (the list no
  // longer holds them all, the connection failed, or the store has none).
  virtual std::optional<std::vector<ChangedRow>> ChangedRowsApart() { return std::nullopt; }
  // The rows ChangedRows (or ChangedRowsApart) gave were read: the next call lists those after
  // them. (Until then, a look cut short, by a lost connection, lists them again.)
  virtual void ChangesTaken() {}
  // The JSON object texts of the rows were checked when they were written or last read by this
  // server's run (a store unchanged since its close): they are taken as they are.
  virtual bool BodiesChecked() const { return false; }
  // The setting "seq" was read (Load) with this value.
  virtual void SeqRead(std::uint64_t) {}
  // Turns the exception in flight into the store's error of `action` ("read", "written").
  [[noreturn]] virtual void Rethrow(const char* action) const = 0;

  // The body the row has in the state now (a revoked token's: its expiry's digits); nullopt when
  // the state lacks the row (it is deleted).
  // `checked`, when given, is set to what a write over the row is checked against
  // (PreparedRow::checked) where the row is there and its kind keeps one.
  static std::optional<std::string> RowBody(const Data& data, const RowId& row, std::string* checked = nullptr);
  // Every row the state has, in the order a whole write puts them in.
  static std::vector<RowId> AllRows(const Data& data);
  // The changed rows read into the state's values, each as the start reads it.
  std::vector<JournalEntry> EntriesOf(std::vector<ChangedRow>& rows);

  StoreOpening opening_;

 private:
  std::string name_;
};

}  // namespace lv::services::gameserver::detail
