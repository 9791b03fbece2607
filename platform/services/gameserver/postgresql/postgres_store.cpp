#include "services/gameserver/postgresql/postgres_store.hpp"

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/debug.hpp"
#include "services/gameserver/local_server_core.hpp"
#include "services/gameserver/local_server_store.hpp"
#include "services/gameserver/postgresql/pg_connection.hpp"
#include "services/gameserver/token.hpp"

namespace lv::services::gameserver::postgresql {

namespace {

using detail::Data;
using detail::KeptHistory;
using detail::PreparedCommit;
using detail::PreparedRow;
using detail::RowBefore;
using detail::RowId;
using detail::RowKind;
using detail::StoreConflictError;
using detail::StoreFullError;

// 2: an account's wallet and a storage object's version in columns of their own beside the body
// (a store of format 1 takes them at its next open, with none in its rows until they are written).
constexpr const char* kStoreFormat = "2";

// The SQLite store's tables, one to one; the schema is made by one process at a time (the lock
// is the transaction's, let go at its end).
constexpr const char* kSchema[] = {
    "SELECT pg_advisory_xact_lock(7350113)",
    "CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY NOT NULL, body TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS storage (collection TEXT NOT NULL, key TEXT NOT NULL, user_id TEXT NOT NULL,"
    " body TEXT NOT NULL, PRIMARY KEY (collection, key, user_id))",
    "CREATE TABLE IF NOT EXISTS friends (user_id TEXT NOT NULL, other_id TEXT NOT NULL, body TEXT NOT NULL,"
    " PRIMARY KEY (user_id, other_id))",
    "CREATE TABLE IF NOT EXISTS user_groups (id TEXT PRIMARY KEY NOT NULL, body TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS leaderboards (id TEXT PRIMARY KEY NOT NULL, body TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS leaderboard_records (board_id TEXT NOT NULL, owner_id TEXT NOT NULL,"
    " body TEXT NOT NULL, PRIMARY KEY (board_id, owner_id))",
    "CREATE TABLE IF NOT EXISTS revoked (token_id TEXT PRIMARY KEY NOT NULL, expiry BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS channel_messages (seq BIGINT PRIMARY KEY NOT NULL, channel_id TEXT NOT NULL,"
    " body TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS notifications (seq BIGINT PRIMARY KEY NOT NULL, user_id TEXT NOT NULL,"
    " body TEXT NOT NULL)",
    "CREATE SEQUENCE IF NOT EXISTS gacha_pulls",
    // Every row a commit wrote, by its writer (one process's run), in the order of the commits: a
    // process reads those of the others before each of its transactions.
    "CREATE TABLE IF NOT EXISTS row_changes (seq BIGSERIAL PRIMARY KEY, writer TEXT NOT NULL, kind INTEGER NOT NULL,"
    " a TEXT NOT NULL, b TEXT NOT NULL, c TEXT NOT NULL, at TIMESTAMPTZ NOT NULL DEFAULT now())",
    // The one order of the kept messages and notifications, past every place the store holds.
    "CREATE SEQUENCE IF NOT EXISTS kept_order",
    // A write over what this process read names the rows it changed: one is the write, none is a
    // row another process changed meanwhile, and the transaction fails (kChangedSince).
    "CREATE OR REPLACE FUNCTION lumaville_one_row(changed BIGINT) RETURNS BIGINT LANGUAGE plpgsql AS $$ BEGIN"
    " IF changed <> 1 THEN RAISE EXCEPTION 'the row was changed by another process since it was read'"
    " USING ERRCODE = 'LV409'; END IF; RETURN changed; END $$",
    "SELECT setval('kept_order', GREATEST((SELECT last_value FROM kept_order),"
    " (SELECT COALESCE(MAX(seq), 0) FROM channel_messages), (SELECT COALESCE(MAX(seq), 0) FROM notifications), 1))",
    // What a write over an account or a storage object is checked against, kept beside its body as
    // every write of this format sets it: read from the body, which the check would parse whole
    // (a player's record is kilobytes), only where a row of format 1 has none yet. Added only where
    // missing: an ALTER TABLE waits for every transaction on the table, and the others wait for it.
    "DO $$ BEGIN"
    " IF NOT EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()"
    " AND table_name = 'accounts' AND column_name = 'wallet') THEN ALTER TABLE accounts ADD COLUMN wallet TEXT; END IF;"
    " IF NOT EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()"
    " AND table_name = 'storage' AND column_name = 'version') THEN ALTER TABLE storage ADD COLUMN version TEXT; END IF;"
    " END $$",
    // A world of format 1 is one of format 2 once the columns are there: its rows' checks read
    // their bodies until they are written again. A process of format 1 no longer starts on it, so
    // none writes a body without its column.
    "UPDATE settings SET value = '2' WHERE name = 'format' AND value = '1'",
};

// The lock a start holds from its look at the store until it has read the world or written a new
// one, and made its own start-up writes when the server holds the start for them (EndStart): two
// first starts on an empty database write one world, and the other reads it with what the first
// one wrote at its start.
constexpr const char* kStartLock = "SELECT pg_advisory_lock(7350114)";
constexpr const char* kStartUnlock = "SELECT pg_advisory_unlock(7350114)";
// The lock the commits that list their rows take at their end, let go at the commit: the rows are
// listed in the order of the commits, and a reader that has seen one has seen every one before it.
constexpr const char* kChangesLock = "SELECT pg_advisory_xact_lock(7350115)";
// A commit's rows are listed by one statement, their kinds and keys in arrays in the commit's
// order: a statement a row cost the database more than the row's own insert.
constexpr const char* kListChanges =
    "INSERT INTO row_changes (writer, kind, a, b, c) SELECT $1, listed.kind, listed.a, listed.b, listed.c"
    " FROM unnest($2::integer[], $3::text[], $4::text[], $5::text[]) WITH ORDINALITY"
    " AS listed(kind, a, b, c, place) ORDER BY listed.place";
// The list keeps the changes of the last ten minutes; the newest one dropped is recorded, so that
// a process idle since before it reads the world whole. Those dropped are the ones before the
// first of the last ten minutes in the list's order, found by that order: the pruning reads what
// it drops, not the whole list, which every commit of those minutes lengthens (the pruning runs in
// a commit, under the lock the commits of every process wait for).
constexpr const char* kPruneChanges =
    "WITH edge AS (SELECT seq FROM row_changes WHERE at >= now() - interval '10 minutes' ORDER BY seq LIMIT 1),"
    " gone AS (DELETE FROM row_changes WHERE seq < COALESCE((SELECT seq FROM edge),"
    " (SELECT MAX(seq) + 1 FROM row_changes)) RETURNING seq)"
    " INSERT INTO settings (name, value) SELECT 'changes_pruned', MAX(seq)::text FROM gone HAVING COUNT(*) > 0"
    " ON CONFLICT (name) DO UPDATE SET value = GREATEST(settings.value::bigint, EXCLUDED.value::bigint)::text";
// The changes listed after $1, each with the body its row holds now (none for those of the writer
// $2, which it has), and the sequence counter: one statement, so the list, the rows and the
// counter are of one moment. The kinds are RowKind's, in its order.
constexpr const char* kReadChanges =
    "SELECT p.pruned, r.seq, r.writer, r.kind, r.a, r.b, r.c, CASE WHEN r.writer = $2 THEN NULL"
    " WHEN r.kind = 0 THEN (SELECT body FROM accounts WHERE id = r.a)"
    " WHEN r.kind = 1 THEN (SELECT body FROM storage WHERE collection = r.a AND key = r.b AND user_id = r.c)"
    " WHEN r.kind = 2 THEN (SELECT body FROM friends WHERE user_id = r.a AND other_id = r.b)"
    " WHEN r.kind = 3 THEN (SELECT body FROM user_groups WHERE id = r.a)"
    " WHEN r.kind = 4 THEN (SELECT body FROM leaderboards WHERE id = r.a)"
    " WHEN r.kind = 5 THEN (SELECT body FROM leaderboard_records WHERE board_id = r.a AND owner_id = r.b)"
    " WHEN r.kind = 6 THEN (SELECT expiry::text FROM revoked WHERE token_id = r.a) END"
    " , p.counter FROM (SELECT COALESCE((SELECT value::bigint FROM settings WHERE name = 'changes_pruned'), 0)"
    " AS pruned, COALESCE((SELECT value::bigint FROM settings WHERE name = 'seq'), 0) AS counter) p"
    " LEFT JOIN row_changes r ON r.seq > $1::bigint ORDER BY r.seq";
constexpr const char* kLastChange = "SELECT COALESCE(MAX(seq), 0) FROM row_changes";
// How many commits of a process come between two prunings of the list.
constexpr std::uint64_t kPruneEvery = 512;

// Each kind's row written over what the store holds and deleted, by its keys (a, b, c as the
// kind has them) and its body after them (an account's wallet and a storage object's version
// after its body: `checked`).
struct RowSql {
  const char* put;
  const char* drop;
  int keys;
  bool checked = false;
};
constexpr RowSql kRowSql[] = {
    {"INSERT INTO accounts (id, body, wallet) VALUES ($1, $2, $3)"
     " ON CONFLICT (id) DO UPDATE SET body = EXCLUDED.body, wallet = EXCLUDED.wallet",
     "DELETE FROM accounts WHERE id = $1", 1, true},
    {"INSERT INTO storage (collection, key, user_id, body, version) VALUES ($1, $2, $3, $4, $5)"
     " ON CONFLICT (collection, key, user_id) DO UPDATE SET body = EXCLUDED.body, version = EXCLUDED.version",
     "DELETE FROM storage WHERE collection = $1 AND key = $2 AND user_id = $3", 3, true},
    {"INSERT INTO friends (user_id, other_id, body) VALUES ($1, $2, $3)"
     " ON CONFLICT (user_id, other_id) DO UPDATE SET body = EXCLUDED.body",
     "DELETE FROM friends WHERE user_id = $1 AND other_id = $2", 2},
    {"INSERT INTO user_groups (id, body) VALUES ($1, $2) ON CONFLICT (id) DO UPDATE SET body = EXCLUDED.body",
     "DELETE FROM user_groups WHERE id = $1", 1},
    {"INSERT INTO leaderboards (id, body) VALUES ($1, $2) ON CONFLICT (id) DO UPDATE SET body = EXCLUDED.body",
     "DELETE FROM leaderboards WHERE id = $1", 1},
    {"INSERT INTO leaderboard_records (board_id, owner_id, body) VALUES ($1, $2, $3)"
     " ON CONFLICT (board_id, owner_id) DO UPDATE SET body = EXCLUDED.body",
     "DELETE FROM leaderboard_records WHERE board_id = $1 AND owner_id = $2", 2},
    {"INSERT INTO revoked (token_id, expiry) VALUES ($1, $2::bigint)"
     " ON CONFLICT (token_id) DO UPDATE SET expiry = EXCLUDED.expiry",
     "DELETE FROM revoked WHERE token_id = $1", 1},
};

// A storage object is written and deleted only over the version this process read, and made only
// where there is none. The version is its column's (its body's in a row of format 1 not written
// since).
constexpr const char* kStorageMake =
    "WITH changed AS (INSERT INTO storage (collection, key, user_id, body, version) VALUES ($1, $2, $3, $4, $5)"
    " ON CONFLICT DO NOTHING RETURNING 1) SELECT lumaville_one_row(COUNT(*)) FROM changed";
constexpr const char* kStorageOver =
    "WITH changed AS (UPDATE storage SET body = $4, version = $6 WHERE collection = $1 AND key = $2 AND user_id = $3"
    " AND COALESCE(version, body::jsonb ->> 'version') = $5 RETURNING 1)"
    " SELECT lumaville_one_row(COUNT(*)) FROM changed";
constexpr const char* kStorageDrop =
    "WITH changed AS (DELETE FROM storage WHERE collection = $1 AND key = $2 AND user_id = $3"
    " AND COALESCE(version, body::jsonb ->> 'version') = $4 RETURNING 1)"
    " SELECT lumaville_one_row(COUNT(*)) FROM changed";

// The same of an account over its wallet.
constexpr const char* kAccountOver =
    "WITH changed AS (UPDATE accounts SET body = $2, wallet = $4 WHERE id = $1"
    " AND COALESCE(wallet, body::jsonb ->> 'wallet') = $3 RETURNING 1) SELECT lumaville_one_row(COUNT(*)) FROM changed";
constexpr const char* kAccountDrop =
    "WITH changed AS (DELETE FROM accounts WHERE id = $1 AND COALESCE(wallet, body::jsonb ->> 'wallet') = $2"
    " RETURNING 1) SELECT lumaville_one_row(COUNT(*)) FROM changed";
// The SQLSTATE lumaville_one_row fails with.
constexpr std::string_view kChangedSince = "LV409";

constexpr const char* kPutSetting =
    "INSERT INTO settings (name, value) VALUES ($1, $2) ON CONFLICT (name) DO UPDATE SET value = EXCLUDED.value";
// The sequence counter orders friend edges, group members and a board's records at one score
// (who came first) across the processes: it only goes up, whichever of them commits last.
constexpr const char* kPutSeq =
    "INSERT INTO settings (name, value) VALUES ('seq', $1) ON CONFLICT (name)"
    " DO UPDATE SET value = GREATEST(settings.value::bigint, EXCLUDED.value::bigint)::text";

// The compression of the stored texts the session writes: lz4 where the server has it.
constexpr const char* kToastCompression =
    "DO $$ BEGIN PERFORM set_config('default_toast_compression', 'lz4', false);"
    " EXCEPTION WHEN OTHERS THEN NULL; END $$";

// The SQLSTATE of a full disk.
constexpr std::string_view kDiskFull = "53100";

// A result's rows as the store reads them.
class PgRows final : public detail::Store::Rows {
 public:
  explicit PgRows(PgResult result) : result_(std::move(result)) {}
  bool Next() override { return ++row_ < result_.Rows(); }
  std::string_view Text(int column) override { return result_.Text(row_, column); }
  std::int64_t Int(int column) override { return result_.Int(row_, column); }

 private:
  PgResult result_;
  int row_ = -1;
};

class PostgresStore final : public detail::Store {
 public:
  explicit PostgresStore(const std::string& address) : Store(PgAddressForLog(address)), writer_(detail::NewUuid()) {
    try {
      db_ = std::make_unique<PgConnection>(address);
      side_ = std::make_unique<PgConnection>(address);
      apart_ = std::make_unique<PgConnection>(address);
      for (PgConnection* db : {db_.get(), side_.get(), apart_.get()}) {
        std::vector<std::string> session{// The session's texts are UTF-8 whatever the server's default.
                                         "SET client_encoding TO 'UTF8'",
                                         // The notices of a schema that is there already ("... already
                                         // exists, skipping") are not the operator's business.
                                         "SET client_min_messages TO warning",
                                         // Every statement here reads or writes a few rows by their keys,
                                         // yet the planner's estimates of the growing list of changes soon
                                         // call for the server's JIT, whose compiling of a look costs
                                         // hundreds of times its run.
                                         "SET jit TO off",
                                         // The bodies past the server's threshold (some 2 kB: a player
                                         // record) are compressed as they are written; lz4 costs a
                                         // write a few microseconds where the default (pglz) costs
                                         // 15-20, and a server built without it keeps its default.
                                         kToastCompression};
        if (db != side_.get()) {
          // The statements of the commits and the looks, prepared, run on a plan made for any of
          // their parameters (the look's reads the list by its order), made again only when the
          // server's statistics of their tables change: the server would otherwise plan the look
          // anew at every use once such a plan was estimated to read a third of the list, and that
          // planning cost more than the look's run.
          session.emplace_back("SET plan_cache_mode TO force_generic_plan");
        }
        db->SetSession(std::move(session));
      }
      Commit([&] {
        for (const char* statement : kSchema) db_->Exec(statement);
      });
    } catch (...) {
      Rethrow("opened");
    }
  }

  bool HoldsWorld() override {
    try {
      if (!startLocked_) {
        db_->Exec(kStartLock);
        startLocked_ = true;
        // What is listed from here on is read before the first transaction; what the load reads
        // already is read again, as it is.
        seenChange_.store(static_cast<std::uint64_t>(db_->Exec(kLastChange).Int(0, 0)));
      }
      const PgResult format = db_->Exec("SELECT value FROM settings WHERE name = 'format'");
      if (format.Rows() == 0) return false;
      if (format.Text(0, 0) != kStoreFormat) {
        throw StateFileError("store " + Name() + " is of an unknown format (" + std::string(format.Text(0, 0)) + ")");
      }
      return true;
    } catch (...) {
      Rethrow("read");
    }
  }

  void WriteAll(const Data& data) override {
    try {
      Commit([&] {
        for (const char* table : {"DELETE FROM settings", "DELETE FROM accounts", "DELETE FROM storage",
                                  "DELETE FROM friends", "DELETE FROM user_groups", "DELETE FROM leaderboards",
                                  "DELETE FROM leaderboard_records", "DELETE FROM revoked"}) {
          db_->Exec(table);
        }
        for (const RowId& row : AllRows(data)) {
          Batch put;
          std::string checked;
          std::optional<std::string> body = RowBody(data, row, &checked);
          PutRow(row, std::move(body), std::move(checked), put);
          for (const PgStatement& statement : put.statements) db_->Exec(statement.sql, statement.params);
        }
        if (!data.secretFromSettings) db_->Exec(kPutSetting, {"secret", token::Hex(data.secret)});
        db_->Exec(kPutSetting, {"seq", std::to_string(data.seq)});
        db_->Exec(kPutSetting, {"format", kStoreFormat});
      });
      const std::lock_guard lock(seqMutex_);
      writtenSeq_ = data.seq;
    } catch (...) {
      Rethrow("written");
    }
  }

  void Write(const PreparedCommit& commit) override {
    const bool seqMoved = WrittenSeqBelow(commit.seq);
    if (commit.rows.empty() && !seqMoved) return;
    try {
      // The whole transaction is sent at once and its results read after its commit: a write over a
      // row another process changed fails in the store (kChangedSince), and the commit with it.
      Batch batch;
      // The accounts whose wallets move are locked first, in the order of their ids (the rows'),
      // so that two transactions that move the same two wallets wait for each other and never
      // each hold one; each is then written only over the wallet this process read.
      for (const PreparedRow& row : commit.rows) {
        if (row.walletMoves)
          batch.statements.push_back({"SELECT 1 FROM accounts WHERE id = $1 FOR UPDATE", {row.row.a}, true});
      }
      for (const PreparedRow& row : commit.rows) WriteRow(row, batch);
      if (seqMoved) batch.statements.push_back({kPutSeq, {std::to_string(commit.seq)}, true});
      if (!commit.rows.empty()) ListChanges(commit.rows, batch);
      // The list is read in the same round trip, after the commit: what the other processes
      // committed before it is read with no round trip of its own.
      listed_.reset();
      std::vector<PgResult> results = CommitAll(*db_, batch, ListedSince());
      listed_.emplace(std::move(results[results.size() - 2]));
      if (seqMoved) SeqAtLeast(commit.seq);
    } catch (...) {
      Rethrow("written");
    }
  }

  void KeepMessage(std::uint64_t seq, const IApiChannelMessage& message) override {
    Change(
        {{"INSERT INTO channel_messages (seq, channel_id, body) VALUES ($1::bigint, $2, $3) ON CONFLICT (seq)"
          " DO UPDATE SET channel_id = EXCLUDED.channel_id, body = EXCLUDED.body",
          {std::to_string(seq), message.ChannelId, MessageBody(message)}}});
  }

  void DropMessage(std::uint64_t seq) override {
    Change({{"DELETE FROM channel_messages WHERE seq = $1::bigint", {std::to_string(seq)}}});
  }

  void KeepNotification(std::uint64_t seq, const std::string& userId, const IApiNotification& notification) override {
    Change(
        {{"INSERT INTO notifications (seq, user_id, body) VALUES ($1::bigint, $2, $3) ON CONFLICT (seq)"
          " DO UPDATE SET user_id = EXCLUDED.user_id, body = EXCLUDED.body",
          {std::to_string(seq), userId, NotificationBody(notification)}}});
  }

  void DropNotifications(const std::vector<std::uint64_t>& seqs) override {
    if (seqs.empty()) return;
    Batch batch;
    for (const std::uint64_t seq : seqs) {
      batch.statements.push_back({"DELETE FROM notifications WHERE seq = $1::bigint", {std::to_string(seq)}});
    }
    Change(std::move(batch.statements));
  }

  std::optional<std::uint64_t> NextInSequence(std::string_view name) override {
    if (std::find(std::begin(kSequences), std::end(kSequences), name) == std::end(kSequences)) {
      throw std::invalid_argument("the store keeps no sequence " + std::string(name));
    }
    try {
      const std::lock_guard lock(sideMutex_);
      side_->ReconnectIfLost();
      const PgResult next = side_->Exec("SELECT nextval($1::regclass)", {std::string(name)});
      return static_cast<std::uint64_t>(next.Int(0, 0));
    } catch (...) {
      Rethrow("read");
    }
  }

  void EndStart() override {
    if (!startLocked_) return;
    startLocked_ = false;
    try {
      db_->Exec(kStartUnlock);
    } catch (const PgError&) {
      // The connection is gone, and the lock with it.
    }
  }

  bool KeepsApart() const override { return true; }

 protected:
  std::unique_ptr<Rows> Select(const char* sql) override { return std::make_unique<PgRows>(db_->Exec(sql)); }

  std::optional<std::vector<ChangedRow>> ChangedRows() override {
    // The list read with the last commit serves this look only: taken before anything may fail.
    std::optional<PgResult> taken = std::move(listed_);
    listed_.reset();
    if (std::exchange(lookSent_, false)) {
      taken = std::move(db_->Receive()[1]);
    } else if (!taken) {
      db_->ReconnectIfLost();
      taken = std::move(db_->ExecAll(ListedSince())[1]);
    }
    const PgResult listed = std::move(*taken);
    if (static_cast<std::uint64_t>(listed.Int(0, 0)) > seenChange_.load()) {
      // Changes this process has not read were dropped from the list: the world is read again.
      seenChange_.store(static_cast<std::uint64_t>(db_->Exec(kLastChange).Int(0, 0)));
      return std::nullopt;
    }
    // A look apart, taken in while this one was under way, read a later moment: what this one
    // read is older than what the state holds now.
    if (const int last = listed.Rows() - 1;
        !listed.IsNull(last, 1) && static_cast<std::uint64_t>(listed.Int(last, 1)) < seenChange_.load()) {
      listedUpTo_ = seenChange_.load();
      return std::vector<ChangedRow>{};
    }
    return RowsListed(listed);
  }

  std::optional<std::vector<ChangedRow>> ChangedRowsApart() override {
    // (Made while a commit is written on db_: the state it shares with Write is seenChange_, which
    // only the looks move, and the counter written, under seqMutex_.)
    const std::uint64_t seen = seenChange_.load();
    try {
      apart_->ReconnectIfLost();
      const PgResult listed = std::move(apart_->ExecAll(ListedSince())[1]);
      // Changes were dropped from the list: the usual look reads the world again.
      if (static_cast<std::uint64_t>(listed.Int(0, 0)) > seen) return std::nullopt;
      return RowsListed(listed);
    } catch (const std::exception& e) {
      // The usual look meets it again, and says so.
      seenChange_.store(seen);
      lv::engine::Debug::LogWarning("store " + Name() +
                                    ": a look at the other processes' changes apart failed: " + e.what());
      return std::nullopt;
    }
  }

  bool LooksApart() const override { return true; }

  // The rows a look's list names (its result's second), each once, with their bodies; those of
  // this process's own commits are left out.
  std::vector<ChangedRow> RowsListed(const PgResult& listed) {
    // The store holds the counter at least as high: a commit that hands out no number writes none.
    seqListed_ = static_cast<std::uint64_t>(listed.Int(0, 8));
    SeqAtLeast(seqListed_);
    std::vector<ChangedRow> rows;
    std::set<RowId> named;
    listedUpTo_ = seenChange_.load();
    for (int at = 0; at < listed.Rows(); ++at) {
      if (listed.IsNull(at, 1)) break;
      listedUpTo_ = static_cast<std::uint64_t>(listed.Int(at, 1));
      if (listed.Text(at, 2) == writer_) continue;
      const std::int64_t kind = listed.Int(at, 3);
      if (kind < 0 || kind > static_cast<std::int64_t>(RowKind::Revoked)) {
        // A damaged entry is passed over, with those before it, not met again at every look.
        seenChange_.store(listedUpTo_);
        throw StateFileError("store " + Name() + ": the row_changes " + std::to_string(listedUpTo_) +
                             " names no kind of row");
      }
      RowId row{static_cast<RowKind>(kind), std::string(listed.Text(at, 4)), std::string(listed.Text(at, 5)),
                std::string(listed.Text(at, 6))};
      if (!named.insert(row).second) continue;
      std::optional<std::string> body;
      if (!listed.IsNull(at, 7)) body.emplace(listed.Text(at, 7));
      rows.push_back({std::move(row), std::move(body)});
    }
    return rows;
  }

  void SeqRead(std::uint64_t seq) override {
    const std::lock_guard lock(seqMutex_);
    writtenSeq_ = seq;
  }
  std::uint64_t SeqListed() const override { return seqListed_; }

  bool ChangesListedWithCommit() const override { return listed_.has_value(); }
  void ForgetChangesListed() override { listed_.reset(); }
  bool SharedWithOthers() const override { return true; }

  bool SendChangesLook() override {
    // The list read with the last commit is the next look's; a connection lost is made again by a
    // look of the usual kind, outside the sender's lock.
    if (lookSent_ || listed_ || !db_->Connected()) return false;
    try {
      db_->Send(ListedSince());
    } catch (const PgError& e) {
      lv::engine::Debug::LogWarning("store " + Name() +
                                    ": a look at the other processes' changes was not sent: " + e.what());
      return false;
    }
    lookSent_ = true;
    return true;
  }

  void ChangesTaken() override { seenChange_.store(std::max(seenChange_.load(), listedUpTo_)); }

  [[noreturn]] void Rethrow(const char* action) const override {
    try {
      throw;
    } catch (const StateFileError&) {
      throw;
    } catch (const StoreFullError&) {
      throw;
    } catch (const StoreConflictError&) {
      throw;
    } catch (const PgError& e) {
      if (e.SqlState() == kDiskFull) {
        throw StoreFullError("store " + Name() + " cannot be " + action + ": its disk is full (disk_full: " + e.what() +
                             ")");
      }
      throw StateFileError("store " + Name() + " cannot be " + action + ": " + e.what());
    } catch (const std::exception& e) {
      throw StateFileError("store " + Name() + " cannot be " + action + ": " + e.what());
    }
  }

 private:
  // Runs `change` in one transaction, committed before it returns; rolled back when it throws.
  template <class Work>
  void Commit(Work&& change) {
    db_->ReconnectIfLost();
    db_->Exec("BEGIN");
    try {
      change();
      db_->Exec("COMMIT");
    } catch (...) {
      try {
        db_->Exec("ROLLBACK");
      } catch (const PgError&) {
        // The connection is gone: the server has rolled the transaction back itself.
      }
      throw;
    }
  }

  // Whether the counter the store holds may be below `seq` (a commit that hands out numbers up to
  // it writes it); the store holds at least `seq`.
  bool WrittenSeqBelow(std::uint64_t seq) {
    const std::lock_guard lock(seqMutex_);
    return !writtenSeq_ || seq > *writtenSeq_;
  }
  void SeqAtLeast(std::uint64_t seq) {
    const std::lock_guard lock(seqMutex_);
    if (!writtenSeq_ || seq > *writtenSeq_) writtenSeq_ = seq;
  }

  // Statements written together, and the rows whose writes are over what this process read, by
  // the statements' places: their failure is another process's change.
  struct Batch {
    std::vector<PgStatement> statements;
    std::map<std::size_t, RowId> checked;
  };

  // Runs the batch in one transaction in one round trip, committed before it returns; rolled back
  // when the store refuses a statement (StoreConflictError for a checked row another process
  // changed).
  // `after` runs after the commit, in the same round trip: its results are the last.
  std::vector<PgResult> CommitAll(PgConnection& db, Batch& batch, std::vector<PgStatement> after = {}) {
    db.ReconnectIfLost();
    batch.statements.insert(batch.statements.begin(), PgStatement{"BEGIN", {}});
    batch.statements.push_back({"COMMIT", {}});
    for (PgStatement& statement : after) batch.statements.push_back(std::move(statement));
    try {
      return db.ExecAll(batch.statements);
    } catch (const PgError& e) {
      db.RollbackIfOpen();
      const auto checked =
          e.Statement() > 0 ? batch.checked.find(static_cast<std::size_t>(e.Statement() - 1)) : batch.checked.end();
      if (e.SqlState() == kChangedSince && checked != batch.checked.end()) throw ChangedSince(checked->second);
      throw;
    }
  }

  // One change of the kept history, in one transaction on the connection kept apart.
  void Change(std::vector<PgStatement> statements) {
    try {
      Batch batch{std::move(statements), {}};
      const std::lock_guard lock(sideMutex_);
      CommitAll(*side_, batch);
    } catch (...) {
      Rethrow("written");
    }
  }

  // The refusal of a write over a row that another process changed since this one read it.
  StoreConflictError ChangedSince(const RowId& row) const {
    if (row.kind == RowKind::Storage) {
      return StoreConflictError("store " + Name() + ": the storage object " + row.a + "/" + row.b + " of " +
                                    (row.c.empty() ? std::string("the server") : row.c) +
                                    " was changed by another process since it was read",
                                RowKind::Storage);
    }
    return StoreConflictError("store " + Name() + ": the wallet of the account " + row.a +
                                  " was changed by another process since it was read",
                              RowKind::Account);
  }

  // The look at the changes listed since the last one read, its result the second of the three.
  // Its plan, made once, reads the list by its order: the plan the server keeps is the one made
  // while the list was short, when reading it whole is the cheaper way, and as every row written
  // lengthens the list (nothing plans the kept statement anew) a look would cost more the longer
  // the world ran.
  std::vector<PgStatement> ListedSince() const {
    return {{"SET enable_seqscan TO off", {}},
            {kReadChanges, {std::to_string(seenChange_.load()), writer_}, true},
            {"RESET enable_seqscan", {}}};
  }

  // Lists the rows of the commit for the other processes, after every commit listed before it.
  void ListChanges(const std::vector<PreparedRow>& rows, Batch& batch) {
    batch.statements.push_back({kChangesLock, {}, true});
    std::string kinds = "{";
    std::string as = "{";
    std::string bs = "{";
    std::string cs = "{";
    for (const PreparedRow& prepared : rows) {
      const RowId& row = prepared.row;
      if (kinds.size() > 1) kinds += ',';
      kinds += std::to_string(static_cast<int>(row.kind));
      ArrayElement(row.a, as);
      ArrayElement(row.b, bs);
      ArrayElement(row.c, cs);
    }
    for (std::string* array : {&kinds, &as, &bs, &cs}) *array += '}';
    batch.statements.push_back(
        {kListChanges, {writer_, std::move(kinds), std::move(as), std::move(bs), std::move(cs)}, true});
    if (++commits_ % kPruneEvery == 0) batch.statements.push_back({kPruneChanges, {}});
  }

  // Adds the text to a text array's literal as one element: quoted, its quotes and backslashes
  // escaped, so that no key's commas, braces, spaces or "NULL" change what the array holds.
  static void ArrayElement(std::string_view text, std::string& array) {
    if (array.size() > 1) array += ',';
    array += '"';
    for (const char c : text) {
      if (c == '"' || c == '\\') array += '\\';
      array += c;
    }
    array += '"';
  }

  // Writes the row as its body has it (deleted when it has none), with its keys bound, and what a
  // later write of it is checked against where its kind keeps that.
  static void PutRow(const RowId& row, std::optional<std::string> body, std::string checked, Batch& batch) {
    const RowSql& sql = kRowSql[static_cast<int>(row.kind)];
    std::vector<PgParam> params;
    params.reserve(static_cast<std::size_t>(sql.keys) + 2);
    const std::string* keys[] = {&row.a, &row.b, &row.c};
    for (int at = 0; at < sql.keys; ++at) params.emplace_back(*keys[at]);
    const bool drop = !body;
    if (body) params.emplace_back(std::move(*body));
    if (body && sql.checked) params.emplace_back(std::move(checked));
    batch.statements.push_back({drop ? sql.drop : sql.put, std::move(params), true});
    if (drop && row.kind == RowKind::Board) {
      batch.statements.push_back({"DELETE FROM leaderboard_records WHERE board_id = $1", {row.a}});
    }
  }

  // A changed row: a storage object over the version read, an account over the wallet read (the
  // commit fails when the store holds another), any other row as the state has it.
  static void WriteRow(const PreparedRow& prepared, Batch& batch) {
    const RowId& row = prepared.row;
    const RowBefore& before = prepared.before;
    const std::optional<std::string>& body = prepared.body;
    if (row.kind == RowKind::Account && before.existed) {
      // Written or deleted only where it holds the wallet this process read: its body carries the
      // wallet, and a stale one written over another process's would undo its move.
      batch.checked.emplace(batch.statements.size(), row);
      if (body) {
        batch.statements.push_back({kAccountOver, {row.a, *body, before.wallet, prepared.checked}, true});
      } else {
        batch.statements.push_back({kAccountDrop, {row.a, before.wallet}, true});
      }
      return;
    }
    if (row.kind != RowKind::Storage) return PutRow(row, body, prepared.checked, batch);
    if (!body && !before.existed) return;
    batch.checked.emplace(batch.statements.size(), row);
    if (body && before.existed) {
      batch.statements.push_back({kStorageOver, {row.a, row.b, row.c, *body, before.version, prepared.checked}, true});
    } else if (body) {
      batch.statements.push_back({kStorageMake, {row.a, row.b, row.c, *body, prepared.checked}, true});
    } else {
      batch.statements.push_back({kStorageDrop, {row.a, row.b, row.c, before.version}, true});
    }
  }

  // The connection of the commits, the looks and the start, which the server uses one thread at a
  // time; and the one of the kept history's changes and the sequences, which any thread may use.
  std::unique_ptr<PgConnection> db_;
  std::mutex sideMutex_;
  std::unique_ptr<PgConnection> side_;
  // The one of the looks made while a commit is under way on db_, used under the server's lock.
  std::unique_ptr<PgConnection> apart_;
  // This run's name in the list of changes, and the last change of the list it has read.
  std::string writer_;
  // (Moved only by the looks, under the server's lock; a commit reads it, beside a look apart.)
  std::atomic<std::uint64_t> seenChange_ = 0;
  // The last change of the list the current look read (seenChange_ once their rows are read).
  std::uint64_t listedUpTo_ = 0;
  bool startLocked_ = false;
  std::uint64_t commits_ = 0;
  // The list of changes read after the last commit, until the next look takes it.
  std::optional<PgResult> listed_;
  // A look was sent (SendChangesLook): the next one receives its results.
  bool lookSent_ = false;
  // The sequence counter the store holds (at least), once known; the one the last look read.
  // (Under seqMutex_: a look apart raises it while a commit is written.)
  std::mutex seqMutex_;
  std::optional<std::uint64_t> writtenSeq_;
  std::uint64_t seqListed_ = 0;
};

}  // namespace

LocalServer::StoreStart OpenPostgresStore(LocalServer& server, const std::string& address) {
  return server.AdoptStore(std::make_unique<PostgresStore>(address));
}

}  // namespace lv::services::gameserver::postgresql
