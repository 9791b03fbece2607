// LocalServer's transactions: each change records the row's value from before it, so a
// transaction that fails puts the rows back, and one that commits writes exactly those rows to the
// store. One thread's transaction of the turn is open at a time, or shared ones that only read
// beside each other; the others' requests wait for their end.
#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/debug.hpp"
#include "services/gameserver/grouped_commits.hpp"
#include "services/gameserver/local_server_core.hpp"
#include "services/gameserver/local_server_sqlite_store.hpp"

namespace lv::services::gameserver {

using detail::AccountRec;
using detail::GroupRec;
using detail::RowId;
using detail::RowKind;

namespace {

void JournalUnindexAccount(detail::Data& data, const AccountRec& a) {
  auto drop = [&](std::map<std::string, std::string>& index, const std::string& key) {
    if (auto it = index.find(key); it != index.end() && it->second == a.id) index.erase(it);
  };
  if (!a.customId.empty()) drop(data.byCustomId, a.customId);
  for (const auto& device : a.deviceIds) drop(data.byDeviceId, device);
  drop(data.byUsername, a.username);
}

void JournalIndexAccount(detail::Data& data, const AccountRec& a) {
  if (!a.customId.empty()) data.byCustomId[a.customId] = a.id;
  for (const auto& device : a.deviceIds) data.byDeviceId[device] = a.id;
  data.byUsername[a.username] = a.id;
}

// Puts one row back to the value the entry holds.
void JournalRestore(detail::Data& data, detail::JournalEntry& entry) {
  const RowId& row = entry.row;
  switch (row.kind) {
    case RowKind::Account: {
      if (auto it = data.accounts.find(row.a); it != data.accounts.end()) {
        JournalUnindexAccount(data, it->second);
        data.accounts.erase(it);
      }
      if (auto* old = std::get_if<AccountRec>(&entry.old)) {
        JournalIndexAccount(data, *old);
        data.accounts[row.a] = std::move(*old);
      }
      break;
    }
    case RowKind::Storage: {
      detail::StorageKey key{row.a, row.b, row.c};
      if (auto* old = std::get_if<detail::StorageRec>(&entry.old)) {
        data.storage[key] = std::move(*old);
      } else {
        data.storage.erase(key);
      }
      break;
    }
    case RowKind::Friend: {
      if (auto* old = std::get_if<detail::FriendEdge>(&entry.old)) {
        data.friends[row.a][row.b] = *old;
      } else if (auto it = data.friends.find(row.a); it != data.friends.end()) {
        it->second.erase(row.b);
        if (it->second.empty()) data.friends.erase(it);
      }
      break;
    }
    case RowKind::Group: {
      if (auto it = data.groups.find(row.a); it != data.groups.end()) {
        if (auto name = data.byGroupName.find(it->second.name);
            name != data.byGroupName.end() && name->second == row.a) {
          data.byGroupName.erase(name);
        }
        data.groups.erase(it);
      }
      if (auto* old = std::get_if<GroupRec>(&entry.old)) {
        data.byGroupName[old->name] = row.a;
        data.groups[row.a] = std::move(*old);
      }
      break;
    }
    case RowKind::Board: {
      // A board's own fields never change once made: only its making is taken back.
      if (std::holds_alternative<std::monostate>(entry.old)) data.boards.erase(row.a);
      break;
    }
    case RowKind::BoardRecord: {
      auto board = data.boards.find(row.a);
      if (board == data.boards.end()) break;
      if (auto* old = std::get_if<detail::BoardRecordRec>(&entry.old)) {
        board->second.records.Put(row.b, std::move(*old));
      } else {
        board->second.records.Erase(row.b);
      }
      break;
    }
    case RowKind::Revoked: {
      if (auto* old = std::get_if<std::int64_t>(&entry.old)) {
        data.revoked[row.a] = *old;
      } else {
        data.revoked.erase(row.a);
      }
      break;
    }
  }
}

// Whether the row holds what it held before the transaction (`old`, as Touch kept it).
bool JournalRowUnchanged(const detail::Data& data, const RowId& row, const detail::RowValue& old) {
  const auto same = [&old](const auto* now) {
    using Rec = std::remove_cv_t<std::remove_pointer_t<decltype(now)>>;
    const Rec* was = std::get_if<Rec>(&old);
    return now ? was && *was == *now : std::holds_alternative<std::monostate>(old);
  };
  switch (row.kind) {
    case RowKind::Account: {
      const auto it = data.accounts.find(row.a);
      return same(it == data.accounts.end() ? nullptr : &it->second);
    }
    case RowKind::Storage: {
      const auto it = data.storage.find({row.a, row.b, row.c});
      return same(it == data.storage.end() ? nullptr : &it->second);
    }
    case RowKind::Friend: {
      const detail::FriendEdge* edge = nullptr;
      if (auto list = data.friends.find(row.a); list != data.friends.end()) {
        if (auto it = list->second.find(row.b); it != list->second.end()) edge = &it->second;
      }
      return same(edge);
    }
    case RowKind::Group: {
      const auto it = data.groups.find(row.a);
      return same(it == data.groups.end() ? nullptr : &it->second);
    }
    case RowKind::Board: {
      // The board's own fields (its records are rows of their own).
      const auto it = data.boards.find(row.a);
      const auto* was = std::get_if<detail::BoardRec>(&old);
      if (it == data.boards.end() || !was) return it == data.boards.end() && !was;
      const detail::BoardRec& now = it->second;
      return was->id == now.id && was->order == now.order && was->op == now.op &&
             was->authoritative == now.authoritative && was->createTime == now.createTime;
    }
    case RowKind::BoardRecord: {
      const detail::BoardRecordRec* record = nullptr;
      if (auto board = data.boards.find(row.a); board != data.boards.end()) {
        if (auto it = board->second.records.find(row.b); it != board->second.records.end()) record = &it->second;
      }
      return same(record);
    }
    case RowKind::Revoked: {
      const auto it = data.revoked.find(row.a);
      return same(it == data.revoked.end() ? nullptr : &it->second);
    }
  }
  return false;
}

}  // namespace

void LocalServer::Core::Touch(RowId row) {
  if (Reader* reader = ReaderOfThisThread()) {
    // A shared transaction changes nothing: it is run again in the turn.
    reader->needsTurn = true;
    throw NeedsTurn{};
  }
  if (savepoints.empty()) return;  // a change outside a transaction: the whole state is written
  detail::RowValue old;
  switch (row.kind) {
    case RowKind::Account:
      if (auto it = data.accounts.find(row.a); it != data.accounts.end()) old = it->second;
      break;
    case RowKind::Storage:
      if (auto it = data.storage.find({row.a, row.b, row.c}); it != data.storage.end()) old = it->second;
      break;
    case RowKind::Friend:
      if (auto list = data.friends.find(row.a); list != data.friends.end()) {
        if (auto it = list->second.find(row.b); it != list->second.end()) old = it->second;
      }
      break;
    case RowKind::Group:
      if (auto it = data.groups.find(row.a); it != data.groups.end()) old = it->second;
      break;
    case RowKind::Board:
      if (auto it = data.boards.find(row.a); it != data.boards.end()) {
        detail::BoardRec board;
        board.id = it->second.id;
        board.order = it->second.order;
        board.op = it->second.op;
        board.authoritative = it->second.authoritative;
        board.createTime = it->second.createTime;
        old = std::move(board);
      }
      break;
    case RowKind::BoardRecord:
      if (auto board = data.boards.find(row.a); board != data.boards.end()) {
        if (auto it = board->second.records.find(row.b); it != board->second.records.end()) old = it->second;
      }
      break;
    case RowKind::Revoked:
      if (auto it = data.revoked.find(row.a); it != data.revoked.end()) old = it->second;
      break;
  }
  journal.push_back({std::move(row), std::move(old)});
}

AccountRec& LocalServer::Core::EditAccount(const std::string& userId) {
  auto& account = AccountOf(userId);
  Touch({RowKind::Account, userId, {}, {}});
  return account;
}

GroupRec& LocalServer::Core::EditGroup(const std::string& groupId) {
  auto& group = GroupOf(groupId);
  Touch({RowKind::Group, groupId, {}, {}});
  return group;
}

void LocalServer::Core::RollbackTo(std::size_t mark) {
  while (journal.size() > mark) {
    JournalRestore(data, journal.back());
    journal.pop_back();
  }
  dirty = true;
}

void LocalServer::Core::ReadOthersChanges() { ReadOthersChanges(transactionsAsked); }

void LocalServer::Core::ReadOthersChanges(std::uint64_t served) {
  if (!store) return;
  TakeInOthersChanges(FetchOthersChanges(), served);
}

LocalServer::Core::OthersChanges LocalServer::Core::FetchOthersChanges() const {
  OthersChanges fetched;
  try {
    fetched.changes = store->ReadChanges();
  } catch (const std::exception& e) {
    fetched.failure = e.what();
  }
  return fetched;
}

void LocalServer::Core::TakeInOthersChanges(OthersChanges fetched, std::uint64_t served) {
  try {
    if (fetched.failure) throw std::runtime_error(*fetched.failure);
    std::optional<std::vector<detail::JournalEntry>>& changes = fetched.changes;
    if (!changes) {
      engine::Debug::LogWarning(
          "LocalServer: store " + store->Name() +
          " no longer lists every change since this process last read it: the world is read whole");
      detail::Data fresh = store->Load();
      fresh.secret = data.secret;
      fresh.secretFromSettings = data.secretFromSettings;
      fresh.seq = std::max(fresh.seq, data.seq);
      data = std::move(fresh);
      dirty = true;
      askedBeforeChangesRead = std::max(askedBeforeChangesRead, served);
      return;
    }
    for (detail::JournalEntry& change : *changes) {
      if (change.row.kind == RowKind::Board) {
        // A board's own fields: its records are rows of their own and stay.
        auto* board = std::get_if<detail::BoardRec>(&change.old);
        if (!board) {
          data.boards.erase(change.row.a);
        } else if (auto it = data.boards.find(change.row.a); it != data.boards.end()) {
          board->records = std::move(it->second.records);
          board->records.SetOrder(board->order);
          it->second = std::move(*board);
        } else {
          data.boards.emplace(change.row.a, std::move(*board));
        }
        continue;
      }
      JournalRestore(data, change);
    }
    if (!changes->empty()) dirty = true;
    data.seq = std::max(data.seq, store->SeqListed());
    // (A look apart may have served those asked for since this one began.)
    askedBeforeChangesRead = std::max(askedBeforeChangesRead, served);
  } catch (const std::exception& e) {
    engine::Debug::LogError("LocalServer: the changes of other processes cannot be read: " + std::string(e.what()));
  }
}

bool LocalServer::Core::MayLookApart(std::uint64_t asked) const {
  return writing && savepoints.empty() && readers.empty() && lookedApartAt != writesSent && !looking && !lookWaiting &&
         !lookSent && asked > askedBeforeChangesRead && (sharedAsked.empty() || *sharedAsked.begin() > asked) &&
         store->LooksApart();
}

void LocalServer::Core::LookApart() {
  lookedApartAt = writesSent;
  const std::uint64_t served = transactionsAsked;
  std::set<RowId> pending;
  std::set<std::string> boards;
  for (const detail::JournalEntry& entry : journal) {
    pending.insert(entry.row);
    if (entry.row.kind == RowKind::Board || entry.row.kind == RowKind::BoardRecord) boards.insert(entry.row.a);
  }
  OthersChanges fetched;
  try {
    fetched.changes = store->ReadChangesApart([&](const RowId& row) {
      if (row.kind == RowKind::Board || row.kind == RowKind::BoardRecord) return boards.count(row.a) > 0;
      return pending.count(row) > 0;
    });
  } catch (const std::exception& e) {
    engine::Debug::LogError("LocalServer: the changes of other processes cannot be read: " + std::string(e.what()));
    return;
  }
  if (fetched.changes) TakeInOthersChanges(std::move(fetched), served);
}

detail::PreparedCommit LocalServer::Core::PrepareCommit(std::size_t count) const {
  // A row's first entry holds its value from before the transaction; a row that holds it again
  // (a value written as it was, a change taken back) is not written. A row the open transaction
  // changed since is written as it was before that one (its first entry there), not as it is now.
  std::map<RowId, const detail::RowValue*> before;
  for (std::size_t at = 0; at < count; ++at) before.emplace(journal[at].row, &journal[at].old);
  std::map<RowId, const detail::JournalEntry*> held;
  for (std::size_t at = count; at < journal.size(); ++at) {
    if (before.count(journal[at].row)) held.emplace(journal[at].row, &journal[at]);
  }
  detail::RowChanges rows;
  for (const auto& [row, old] : before) {
    if (!held.count(row) && JournalRowUnchanged(data, row, *old)) continue;
    detail::RowBefore& was = rows[row];
    was.existed = !std::holds_alternative<std::monostate>(*old);
    if (const auto* storage = std::get_if<detail::StorageRec>(old)) was.version = storage->version;
    if (const auto* account = std::get_if<AccountRec>(old)) was.wallet = account->wallet.str();
  }
  return detail::Store::Prepare(data, rows, held);
}

void LocalServer::Core::DropCommitted(std::size_t count) {
  journal.erase(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t& mark : savepoints) mark -= count;
}

void LocalServer::Core::TakeGroupEvents(std::vector<GroupEvent>& into) {
  // Those of the open transaction stay with it.
  const std::size_t count = groupEventMarks.empty() ? groupEvents.size() : groupEventMarks.front();
  into.assign(std::make_move_iterator(groupEvents.begin()),
              std::make_move_iterator(groupEvents.begin() + static_cast<std::ptrdiff_t>(count)));
  groupEvents.erase(groupEvents.begin(), groupEvents.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t& mark : groupEventMarks) mark -= count;
}

void LocalServer::Core::StoreRefused(const std::exception& fault, std::string_view what) const {
  if (dynamic_cast<const detail::StoreFullError*>(&fault) != nullptr) {
    const std::string line = std::string(fault.what()) + "; " + std::string(what) + " was rolled back, not kept";
    engine::Debug::LogError("LocalServer: " + line);
    if (settings.storeNotice) settings.storeNotice(line);
    throw ApiResponseException(GrpcCode::Internal, "The world's disk is full: the change was not kept");
  }
  if (const auto* conflict = dynamic_cast<const detail::StoreConflictError*>(&fault)) {
    // Another process changed a row this one wrote from what it had read: the request is refused
    // as a stale write is, nothing kept.
    engine::Debug::LogWarning("LocalServer: " + std::string(what) + " was rolled back: " + fault.what());
    if (conflict->Kind() == detail::RowKind::Storage) {
      throw ApiResponseException(GrpcCode::FailedPrecondition, "Storage write rejected - version check failed.");
    }
    throw ApiResponseException(GrpcCode::Aborted, "The change met another one of the same records: try again");
  }
  engine::Debug::LogError("LocalServer: " + std::string(what) + " was rolled back: " + fault.what());
  throw ApiResponseException(GrpcCode::Internal, "Internal Server Error");
}

bool LocalServer::Core::ServerOwned(const std::string& collection, const std::string& key) const {
  return serverOwned.count(collection) || serverOwned.count(collection + '\x1f' + key);
}

namespace {
thread_local bool tGroupedCommits = false;
thread_local bool tAnswerMayWait = false;
// A shared transaction the thread has open, and on which server's core (one at a time: one of a
// second server's is found under that server's lock), and how many it has open on all servers.
struct OwnReader {
  const LocalServer::Core* core = nullptr;
  LocalServer::Core::Reader* reader = nullptr;
  int open = 0;
};
thread_local OwnReader tOwnReader;

// How long a thread waiting for the turn watches for its end before it sleeps: a transaction of
// the turn takes some tens of microseconds, and a sleeper's wake-up about as long again.
constexpr std::chrono::microseconds kTurnWatch{100};

// A spinning thread's pause, which leaves the core's other thread the pipeline meanwhile.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#else
  std::this_thread::yield();
#endif
}

// Whether `freed` moved on from `seen` within kTurnWatch (spinning, the lock not held).
bool WatchForTurnEnd(const std::atomic<std::uint64_t>& freed, std::uint64_t seen) {
  const auto until = std::chrono::steady_clock::now() + kTurnWatch;
  while (true) {
    for (int i = 0; i < 32; ++i) {
      if (freed.load(std::memory_order_acquire) != seen) return true;
      CpuRelax();
    }
    if (std::chrono::steady_clock::now() >= until) return false;
  }
}
}  // namespace

bool LocalServer::Core::WatchTurn(std::unique_lock<std::mutex>& lock) {
  turnWatched = true;
  const std::uint64_t seen = turnsFreed.load(std::memory_order_relaxed);
  lock.unlock();
  const bool freed = WatchForTurnEnd(turnsFreed, seen);
  lock.lock();
  turnWatched = false;
  return freed;
}

GroupedCommits::GroupedCommits() : outer_(!tGroupedCommits), mayWaitBefore_(tAnswerMayWait) {
  tGroupedCommits = true;
  tAnswerMayWait = false;
}
GroupedCommits::GroupedCommits(MayAnswerLater) : outer_(!tGroupedCommits), mayWaitBefore_(tAnswerMayWait) {
  tGroupedCommits = true;
  tAnswerMayWait = true;
}
GroupedCommits::~GroupedCommits() {
  if (outer_) tGroupedCommits = false;
  tAnswerMayWait = mayWaitBefore_;
}
LocalServer::Core::Reader* LocalServer::Core::OwnReaderUnlocked() const {
  return tOwnReader.core == this ? tOwnReader.reader : nullptr;
}
void LocalServer::Core::NoteOwnReader(Reader& reader) const {
  ++tOwnReader.open;
  if (tOwnReader.core == nullptr) {
    tOwnReader.core = this;
    tOwnReader.reader = &reader;
  }
}
LocalServer::Core::Reader& LocalServer::Core::BeginReader(std::thread::id thread) {
  Reader& reader = readers[thread];
  reader.standsOn = commitsAsked;
  reader.doneAtBegin = commitsDone;
  reader.refusalsAtBegin = refusals;
  return reader;
}
void LocalServer::Core::ForgetOwnReader() const {
  --tOwnReader.open;
  if (tOwnReader.core == this) {
    tOwnReader.core = nullptr;
    tOwnReader.reader = nullptr;
  }
}
bool LocalServer::Core::ReadsAnyServer() { return tOwnReader.open > 0; }

bool GroupedCommits::OnThisThread() { return tGroupedCommits; }
bool GroupedCommits::AnswerMayWait() { return tAnswerMayWait; }

void LocalServer::Enter(std::unique_lock<std::mutex>& lock, Turn turn) {
  if (Core::Reader* reader = core_->ReaderOfThisThread()) {
    reader->Join();
    return;
  }
  const auto me = std::this_thread::get_id();
  const std::uint64_t asked = ++core_->transactionsAsked;
  const bool nested = !core_->savepoints.empty() && core_->txOwner == me;
  // On a store other processes share, the turn goes in the order of asking; on one of this process
  // alone a look costs nothing, and a thread that finds the turn free takes it (waking a waiting
  // thread to take a turn left free would hold every transaction for a wake-up).
  const bool inOrder = core_->store && core_->store->SharedWithOthers();
  if (!nested && !inOrder && turn == Turn::Shared) {
    // Beside the other shared ones, once no transaction of the turn is open; while one waits for
    // the turn, after the end of one of the turn's since this one asked (reads and writes take
    // turns). No look at other processes' changes: none writes this store.
    const std::uint64_t arrived = core_->turnsEnded;
    const auto mayBegin = [&] {
      return core_->savepoints.empty() && (core_->entering == 0 || core_->turnsEnded != arrived);
    };
    if (!mayBegin()) {
      ++core_->readersWaiting;
      core_->readersMay.wait(lock, mayBegin);
      --core_->readersWaiting;
    }
    core_->NoteOwnReader(core_->BeginReader(me));
    return;
  }
  if (!nested && inOrder && turn == Turn::Shared) {
    Core::BeginSharedInOrder(*this, lock, asked);
    return;
  }
  if (!nested && inOrder) {
    // A transaction begins with what other processes on the store committed before it was asked
    // for: a look begun since then has read it (with many waiting, one look serves them all, and
    // those it serves begin while the commits before them are written). One that needs a look of
    // its own waits for the commits ahead of it, which the look is to stand on.
    const auto mayBegin = [&] {
      return core_->NoneOpen() && (core_->turnQueue.empty() || core_->turnQueue.begin()->first == asked) &&
             (core_->sharedAsked.empty() || *core_->sharedAsked.begin() > asked) && !core_->looking &&
             !core_->lookWaiting &&
             (asked <= core_->askedBeforeChangesRead || (!core_->writing && !core_->pendingGroup));
    };
    if (!mayBegin()) {
      // Behind the open transaction, the commits ahead and those asked for before this one.
      std::condition_variable turn;
      core_->turnQueue.emplace(asked, &turn);
      ++core_->entering;
      // The first in turn watches for the open transaction's end without sleeping (one thread at
      // a time), as on a store of this process alone: the turn then goes on without a wake-up
      // between its holders. One whose watch ran out sleeps until woken.
      bool mayWatch = true;
      while (!mayBegin()) {
        const bool first = core_->turnQueue.begin()->first == asked;
        // First in turn and in need of a look: the group waiting for a transaction after it is
        // written now (none begins before it is).
        if (first && core_->savepoints.empty() && HandPending(lock)) {
          Core::WakeNow(*this);
          continue;
        }
        // First in turn and in need of a look while a commit is written: a look apart lets it (and
        // those asked for before it) run while the commit is under way.
        if (first && core_->MayLookApart(asked)) {
          core_->LookApart();
          continue;
        }
        if (first && mayWatch && !core_->savepoints.empty() && !core_->turnWatched) {
          mayWatch = core_->WatchTurn(lock);
          continue;
        }
        turn.wait(lock);
        mayWatch = true;
      }
      --core_->entering;
      core_->turnQueue.erase(asked);
      // The next in turn is woken now, so that it watches for this one's end while this one runs.
      if (!core_->turnQueue.empty()) core_->turnQueue.begin()->second->notify_one();
    }
    if (asked > core_->askedBeforeChangesRead) core_->ReadOthersChanges();
  } else if (!nested) {
    if (!core_->NoneOpen()) {
      ++core_->entering;
      AwaitTurn(lock);
      --core_->entering;
    }
    // No other process writes the store: a look finds nothing, and is made only when nothing of
    // this process's is left to write.
    if (asked > core_->askedBeforeChangesRead && core_->StoreIdle() && !core_->pendingGroup) {
      core_->ReadOthersChanges();
    }
  }
  core_->txOwner = me;
  core_->savepoints.push_back(core_->journal.size());
  core_->groupEventMarks.push_back(core_->groupEvents.size());
}

void LocalServer::Core::BeginSharedInOrder(LocalServer& server, std::unique_lock<std::mutex>& lock,
                                           std::uint64_t asked) {
  Core& core = *server.core_;
  // Beside the other shared ones, in the order of asking (no transaction of the turn asked for
  // before it waits), once no transaction of the turn is open and a look begun since it was asked
  // has read what the other processes committed before: one look serves every shared one waiting
  // then. One that needs a look that none under way serves makes it while nothing of this
  // process's is left to write (the look may not come before those commits): its round trip runs
  // without the lock, beside the shared ones the look before served, and what it read is taken in
  // once they end (they read the world as it was); the ones it serves begin then. A look sent
  // when the one before was taken in (SendNextLook) is received by the first waiting to need it.
  const auto noTurnBefore = [&] {
    return core.savepoints.empty() && (core.turnQueue.empty() || core.turnQueue.begin()->first > asked);
  };
  const auto served = [&] { return asked <= core.askedBeforeChangesRead; };
  const auto lookUnderWay = [&] { return core.looking || core.lookWaiting; };
  const auto mayBegin = [&] { return noTurnBefore() && served() && !core.lookWaiting; };
  const auto mayLook = [&] {
    return noTurnBefore() && !served() && !lookUnderWay() && !core.writing && !core.pendingGroup;
  };
  const auto mayReceive = [&] { return noTurnBefore() && core.lookSent; };
  // Once it made a look of its own it begins whatever the look found (a store that could not be
  // read is logged, and the transaction goes on with what this process holds).
  bool looked = false;
  bool listed = false;
  // Those a look taken in here lets go on, woken with the lock let go (woken under it, each would
  // wait for it at once and be woken again).
  std::vector<std::shared_ptr<SharedWaiter>> toWake;
  const auto wakeLetGo = [&] {
    lock.unlock();
    for (const auto& waiter : toWake) waiter->Wake();
    toWake.clear();
    lock.lock();
  };
  while (!mayBegin() && !looked) {
    if (!mayLook() && !mayReceive()) {
      if (!listed) core.sharedAsked.insert(asked);
      listed = true;
      // Woken on its own (WakeSharedInOrder): when it may begin, or may look as the first waiting
      // that the last look did not serve.
      thread_local const std::shared_ptr<SharedWaiter> tWaiter = std::make_shared<SharedWaiter>();
      SharedWaiter& mine = *tWaiter;
      mine.thread = std::this_thread::get_id();
      core.sharedWaiting.emplace(asked, tWaiter);
      ++core.readersWaiting;
      while (!mayBegin() && !mayLook() && !mayReceive()) {
        // The group waiting for a transaction after it is written now: the look stands on it
        // (written here when none of its members waits to write it, the lock let go meanwhile).
        if (noTurnBefore() && !served() && !lookUnderWay() && server.HandPending(lock)) {
          // Whoever that commit's end woke is woken now, not at some other thread's next end.
          Core::WakeNow(server);
          continue;
        }
        mine.woken = false;
        mine.state.store(SharedWaiter::kWaiting, std::memory_order_relaxed);
        lock.unlock();
        mine.state.wait(SharedWaiter::kWaiting, std::memory_order_acquire);
        if (mine.state.load(std::memory_order_acquire) == SharedWaiter::kBegun) {
          // Begun by its waker: it reads now, the lock let go (nothing of its own to wake: it
          // woke those of its last look before it waited).
          core.NoteOwnReader(*std::exchange(mine.begun, nullptr));
          return;
        }
        lock.lock();
      }
      --core.readersWaiting;
      core.sharedWaiting.erase(asked);
      if (mayBegin()) break;
    }
    std::uint64_t serves = 0;
    if (mayReceive()) {
      // The look sent is under way (`looking` since it was sent): received here.
      core.lookSent = false;
      serves = core.sentServes;
    } else {
      core.looking = true;
      serves = core.transactionsAsked;
    }
    looked = serves >= asked;
    lock.unlock();
    OthersChanges fetched = core.FetchOthersChanges();
    lock.lock();
    core.looking = false;
    // A look that found no change leaves the world as the open ones read it: it is taken in at once.
    if (!fetched.changes || !fetched.changes->empty()) {
      core.lookWaiting = true;
      ++core.readersWaiting;
      core.readersMay.wait(lock, [&] { return core.readers.empty(); });
      --core.readersWaiting;
      core.lookWaiting = false;
    }
    core.TakeInOthersChanges(std::move(fetched), serves);
    core.SendNextLook();
    // Those it serves begin beside this one; the store's other users may use it again.
    core.WakeSharedInOrder(toWake);
    core.groupEnded.notify_all();
    // It waits on for the next look: those it let go are woken now.
    if (!looked && !mayBegin() && !toWake.empty()) wakeLetGo();
  }
  if (listed) core.sharedAsked.erase(asked);
  core.NoteOwnReader(core.BeginReader(std::this_thread::get_id()));
  // Once this one has begun.
  if (!toWake.empty()) wakeLetGo();
}

void LocalServer::Core::WakeSharedInOrder(std::vector<std::shared_ptr<SharedWaiter>>& into) {
  // Those waiting in the order of asking that may begin (the last look served them), and the first
  // one after them when it may look (or hand the group waiting to be written) or receive the look
  // sent: woken all at every change, the others would only find they wait on (with many waiting,
  // those wake-ups cost more than the reads).
  if (!savepoints.empty() || lookWaiting) return;
  const std::uint64_t turnFirst =
      turnQueue.empty() ? std::numeric_limits<std::uint64_t>::max() : turnQueue.begin()->first;
  for (auto it = sharedWaiting.begin(); it != sharedWaiting.end();) {
    const std::uint64_t asked = it->first;
    const std::shared_ptr<SharedWaiter> waiting = it->second;
    if (asked > turnFirst) return;
    const bool served = asked <= askedBeforeChangesRead;
    const bool wake = served || lookSent || (!looking && !writing);
    if (wake && !waiting->woken) {
      // Once: woken and not yet at its wait again, it needs no other wake-up.
      waiting->woken = true;
      into.push_back(waiting);
      if (served) {
        // It may begin (no transaction of the turn asked before it, the look taken in served it):
        // begun here, as it would begin itself (BeginSharedInOrder).
        waiting->begun = &BeginReader(waiting->thread);
        sharedAsked.erase(asked);
        --readersWaiting;
        it = sharedWaiting.erase(it);
        waiting->state.store(SharedWaiter::kBegun, std::memory_order_release);
        continue;
      }
      waiting->state.store(SharedWaiter::kWoken, std::memory_order_release);
    }
    if (!served) return;
    ++it;
  }
}

void LocalServer::Core::SendNextLook() {
  // The first shared one waiting that the look taken in did not serve would look next, once woken:
  // sent now, the look is under way meanwhile. Not when a transaction of the turn asked for before
  // it waits (which goes first), nor over this process's commits not yet written.
  const auto first = sharedAsked.upper_bound(askedBeforeChangesRead);
  if (first == sharedAsked.end() || !savepoints.empty() || writing || pendingGroup || looking || lookWaiting ||
      lookSent || (!turnQueue.empty() && turnQueue.begin()->first < *first)) {
    return;
  }
  if (!store->SendChangesLook()) return;
  looking = true;
  lookSent = true;
  sentServes = transactionsAsked;
}

void LocalServer::Leave(bool commit, std::unique_lock<std::mutex>& lock) {
  Core& core = *core_;
  // Whoever this end woke is woken as it returns or throws, unless the caller lets the lock go first.
  struct Waking {
    LocalServer& server;
    bool now;
    ~Waking() {
      if (now) Core::WakeNow(server);
    }
  } waking{*this, !std::exchange(core.wakeAfterLock, false)};
  if (core.ReaderOfThisThread() != nullptr) {
    LeaveShared(commit, lock);
    return;
  }
  const std::size_t mark = core.savepoints.back();
  const std::size_t eventMark = core.groupEventMarks.back();
  core.savepoints.pop_back();
  core.groupEventMarks.pop_back();
  if (!commit) {
    core.RollbackTo(mark);
    core.groupEvents.resize(eventMark);
  }
  if (!core.savepoints.empty()) return;
  core.txOwner = {};
  ++core.turnsEnded;
  if (core.readersWaiting > 0) core.wakes.readers = true;
  if (std::optional<ApiResponseException> refused = std::move(core.refusedUnder)) {
    // A commit this transaction stood on was refused while it was open: it fails with it, and every
    // row comes back as the store holds it.
    core.refusedUnder.reset();
    core.RollbackTo(0);
    core.groupEvents.clear();
    Core::PassTurnLater(*this);
    if (commit) throw ApiResponseException(*refused);
    return;
  }
  // One waiting thread is woken to take its turn, not every one of them to find all but one turned
  // away (with many requests at work, that herd cost more than their transactions); it begins
  // while this one's commit is written, woken once this thread lets the lock go.
  Core::PassTurnLater(*this);
  if (!core.store) {
    core.journal.clear();
    for (auto& event : core.groupEvents) core.committedGroupEvents.push_back(std::move(event));
    core.groupEvents.clear();
    core.NoteGroupEventsCommitted();
    return;
  }
  // A transaction that changed nothing and read nothing uncommitted is done; any other is written
  // with the group of those that ended while the commit before them was written (or while others
  // waited to begin theirs), and answers once that group is written.
  std::shared_ptr<Core::CommitGroup> mine;
  if (commit && (core.writing || core.pendingGroup || !core.journal.empty())) {
    if (!core.pendingGroup) core.pendingGroup = std::make_shared<Core::CommitGroup>();
    mine = core.pendingGroup;
    ++mine->members;
    ++core.commitsAsked;
    // Others wait to begin: under GroupedCommits its commit is written with theirs, by the last of
    // them to end; any other is written as soon as the commit before it is.
    if (!GroupedCommits::OnThisThread() || core.entering == 0 || mine->members >= core.store->GroupLimit()) {
      mine->urgent = true;
    }
  } else if (core.pendingGroup && core.entering == 0) {
    // Taken back (or nothing to write) with nobody to come after it: the group waiting is written.
    core.pendingGroup->urgent = true;
  }
  // The group waiting is written by this thread once the commit before it is, when it may not wait
  // longer; after its own, a few more in a row (waking a thread costs more than a commit of the
  // file), and then one of the next group's writes it (any number in a row while none of its
  // members waits to: their answers wait without them).
  int written = 0;
  while (true) {
    const bool own = mine && !mine->ended;
    if (!core.writing && core.pendingGroup && (core.pendingGroup->urgent || core.pendingGroup->handed) &&
        (own || written < Core::kWritesInARow || core.pendingGroup->waiting == 0)) {
      WritePending(lock);
      ++written;
      continue;
    }
    if (!own) break;
    if (AnswerLater* later = AnswerLater::OnThisThread(); later != nullptr && GroupedCommits::AnswerMayWait()) {
      // The answer waits for the commit, not the thread: settled by whoever writes it.
      auto pending = std::make_shared<AnswerLater::Pending>();
      mine->later.push_back(pending);
      later->HandOver(std::move(pending));
      break;
    }
    if (core.wakes.txFree) {
      // The next in turn may be watching for it: woken here, under the lock, it would wait for
      // this thread's wake-up of the others to end before it could begin.
      Core::WakeAfter(*this, lock);
      lock.lock();
      continue;
    }
    Core::WakeNow(*this);
    ++mine->waiting;
    mine->done.wait(lock);
    --mine->waiting;
  }
  if (written > 0 && !core.writing && core.pendingGroup && core.pendingGroup->urgent) {
    // Left to one of its members (this thread wrote enough in a row).
    core.pendingGroup->handed = true;
    core.pendingGroup->done.notify_one();
  }
  if (mine && mine->failure) throw ApiResponseException(*mine->failure);
}

void LocalServer::LeaveShared(bool commit, std::unique_lock<std::mutex>& lock) {
  Core& core = *core_;
  const auto found = core.readers.find(std::this_thread::get_id());
  if (--found->second.depth > 0) return;
  const Core::Reader ended = found->second;
  core.ForgetOwnReader();
  core.readers.erase(found);
  if (core.readers.empty()) {
    Core::PassTurnLater(*this);
    // On a store other processes share, a shared one waiting for a look may make it now.
    if (core.readersWaiting > 0 && core.store && core.store->SharedWithOthers()) core.wakes.readers = true;
  }
  if (ended.needsTurn) {
    if (commit) throw NeedsTurn{};
    return;
  }
  if (!commit) return;
  // What it read is kept once the commits of the transactions it stood on are written: it answers
  // then, and fails when one was refused (its rows were put back).
  while (core.commitsDone < ended.standsOn) {
    const bool wrote = !core.writing && HandPending(lock);
    Core::WakeNow(*this);
    if (!wrote) core.groupEnded.wait(lock);
  }
  if (ended.standsOn > ended.doneAtBegin && core.refusals != ended.refusalsAtBegin) {
    throw ApiResponseException(
        core.lastRefusal.value_or(ApiResponseException(GrpcCode::Internal, "Internal Server Error")));
  }
}

void LocalServer::WritePending(std::unique_lock<std::mutex>& lock) {
  Core& core = *core_;
  std::shared_ptr<Core::CommitGroup> group = std::move(core.pendingGroup);
  core.pendingGroup.reset();
  core.writing = group;
  ++core.writesSent;
  // The first in turn may look apart now, and run while this commit is written.
  if (!core.turnQueue.empty() && core.store->LooksApart()) core.turnQueue.begin()->second->notify_one();
  // The answers of the failed group after it, when the store refuses this one.
  std::vector<std::shared_ptr<AnswerLater::Pending>> laterAfter;
  // The journal's entries before the open transaction's (all of them when none is open) are the
  // group's, and so are its membership events.
  const std::size_t count = core.savepoints.empty() ? core.journal.size() : core.savepoints.front();
  std::vector<Core::GroupEvent> events;
  core.TakeGroupEvents(events);
  const std::uint64_t asked = core.transactionsAsked;
  const std::uint64_t through = core.commitsAsked;
  std::exception_ptr fault;
  try {
    const detail::PreparedCommit commit = core.PrepareCommit(count);
    // The state goes on changing meanwhile: the commit holds what it writes.
    Core::WakeAfter(*this, lock);
    try {
      core.store->Write(commit);
    } catch (...) {
      fault = std::current_exception();
    }
    lock.lock();
  } catch (...) {
    fault = std::current_exception();
  }
  core.writing.reset();
  if (!fault) {
    core.commitsDone = through;
    core.DropCommitted(count);
    // What the transactions changed is kept: their membership events may be posted now.
    for (auto& event : events) core.committedGroupEvents.push_back(std::move(event));
    core.NoteGroupEventsCommitted();
    // The commit's round trip read what other processes committed before it (everything before the
    // transactions asked for when it was sent): taken in now, it spares them a look of their own.
    // Over changes of this process's not yet written it is not taken, and the next look reads anew.
    if (core.store->ChangesListedWithCommit()) {
      if (core.journal.empty() && core.NoneOpen()) {
        core.ReadOthersChanges(asked);
      } else {
        core.store->ForgetChangesListed();
      }
    }
  } else {
    ApiResponseException refusal(GrpcCode::Internal, "Internal Server Error");
    try {
      try {
        std::rethrow_exception(fault);
      } catch (const std::exception& e) {
        core.StoreRefused(e, group->members > 1 ? "a group of transactions" : "a transaction");
      }
    } catch (const ApiResponseException& told) {
      refusal = told;
    } catch (...) {
      engine::Debug::LogError("LocalServer: a transaction was rolled back: an unknown failure");
    }
    // Every transaction since stood on what it wrote: the group waiting fails with it, and the one
    // open at its end.
    if (core.pendingGroup) {
      laterAfter = std::move(core.pendingGroup->later);
      core.pendingGroup->failure.emplace(refusal);
      core.pendingGroup->ended = true;
      core.wakes.groups.push_back(std::move(core.pendingGroup));
      core.pendingGroup.reset();
    }
    if (core.savepoints.empty()) {
      core.RollbackTo(0);
      core.groupEvents.clear();
    } else {
      core.refusedUnder.emplace(refusal);
    }
    group->failure.emplace(refusal);
    // Every transaction ended so far is taken back: those that read them fail.
    core.commitsDone = core.commitsAsked;
    ++core.refusals;
    core.lastRefusal.emplace(refusal);
  }
  group->ended = true;
  std::vector<std::shared_ptr<AnswerLater::Pending>> later = std::move(group->later);
  const std::optional<std::string> refused =
      group->failure ? std::optional<std::string>(group->failure->Message()) : std::nullopt;
  core.wakes.groups.push_back(std::move(group));
  core.wakes.groupEnded = true;
  // The shared ones waiting on a store other processes share: served by the list read with the
  // commit, or free to look now.
  if (core.readersWaiting > 0 && core.store->SharedWithOthers()) core.wakes.readers = true;
  Core::PassTurnLater(*this);
  if (later.empty() && laterAfter.empty()) return;
  // The answers that wait without their threads are handed on once the lock is let go.
  lock.unlock();
  for (const auto& pending : later) pending->Settle(refused);
  for (const auto& pending : laterAfter) pending->Settle(refused);
  lock.lock();
}

void LocalServer::AwaitStore(std::unique_lock<std::mutex>& lock) {
  core_->groupEnded.wait(lock, [&] { return core_->StoreIdle(); });
}

bool LocalServer::HandPending(std::unique_lock<std::mutex>& lock) {
  Core& core = *core_;
  if (core.writing || !core.pendingGroup || core.pendingGroup->handed) return false;
  if (core.pendingGroup->waiting == 0) {
    // None of its members waits to write it (their answers wait without them): written here.
    WritePending(lock);
    return true;
  }
  core.pendingGroup->urgent = true;
  core.pendingGroup->handed = true;
  core.pendingGroup->done.notify_one();
  return false;
}

void LocalServer::AwaitQuiet(std::unique_lock<std::mutex>& lock) {
  while (!core_->NoneOpen() || !core_->StoreIdle() || core_->pendingGroup) {
    if (core_->savepoints.empty() && HandPending(lock)) {
      Core::WakeNow(*this);
      continue;
    }
    if (!core_->NoneOpen()) {
      txFree_.wait(lock);
    } else {
      core_->groupEnded.wait(lock);
    }
  }
}

void LocalServer::AwaitTurn(std::unique_lock<std::mutex>& lock) {
  Core& core = *core_;
  // A sleeper woken watches before a thread that just came (which sleeps while others do), so
  // the turn goes about in the order the waiters came; one whose watch ran out sleeps until woken.
  bool mayWatch = core.turnSleepers == 0;
  while (!core.NoneOpen()) {
    if (mayWatch && !core.turnWatched) {
      // Freed and taken by another, the next end is watched for as well; a watch that ran out
      // sleeps, once the turn is seen still taken.
      mayWatch = core.WatchTurn(lock);
      continue;
    }
    ++core.turnSleepers;
    txFree_.wait(lock);
    --core.turnSleepers;
    mayWatch = true;
  }
}

void LocalServer::PassTurn() {
  if (!core_->turnQueue.empty()) core_->turnQueue.begin()->second->notify_one();
  core_->turnsFreed.fetch_add(1, std::memory_order_release);
  txFree_.notify_one();
}

void LocalServer::Core::PassTurnLater(LocalServer& server) {
  // A thread in the turn's queue is woken now: its wait is on its own stack, gone once it begins.
  // One watching for the turn sees it free at once; the thread woken watches for the next end.
  Core& core = *server.core_;
  if (!core.turnQueue.empty()) core.turnQueue.begin()->second->notify_one();
  core.turnsFreed.fetch_add(1, std::memory_order_release);
  core.wakes.txFree = true;
}

void LocalServer::Core::WakeNow(LocalServer& server) {
  Core& core = *server.core_;
  const Wakes wakes = std::exchange(core.wakes, {});
  if (wakes.txFree) server.txFree_.notify_one();
  if (wakes.readers) {
    core.readersMay.notify_all();
    std::vector<std::shared_ptr<SharedWaiter>> waiters;
    core.WakeSharedInOrder(waiters);
    for (const auto& waiter : waiters) waiter->Wake();
  }
  if (wakes.groupEnded) core.groupEnded.notify_all();
  for (const auto& woken : wakes.groups) woken->done.notify_all();
}

void LocalServer::Core::WakeAfter(LocalServer& server, std::unique_lock<std::mutex>& lock) {
  // The condition variables outlive the lock: the server's own, and each group's and each shared
  // one's waiting in order held here.
  Core& core = *server.core_;
  const Wakes wakes = std::exchange(core.wakes, {});
  std::vector<std::shared_ptr<SharedWaiter>> waiters;
  if (wakes.readers) core.WakeSharedInOrder(waiters);
  lock.unlock();
  for (const auto& waiter : waiters) waiter->Wake();
  if (wakes.txFree) server.txFree_.notify_one();
  if (wakes.readers) core.readersMay.notify_all();
  if (wakes.groupEnded) core.groupEnded.notify_all();
  for (const auto& woken : wakes.groups) woken->done.notify_all();
}

LocalServer::Core::LetGo::LetGo(LocalServer& server, std::unique_lock<std::mutex>& lock)
    : server_(server), lock_(lock) {
  server_.core_->wakeAfterLock = true;
}

LocalServer::Core::LetGo::~LetGo() {
  server_.core_->wakeAfterLock = false;
  WakeAfter(server_, lock_);
}

LocalServer::Transaction::Transaction(LocalServer& server, Turn turn) : server_(server) {
  if (Core::Reader* reader = server_.core_->OwnReaderUnlocked()) {
    // With no lock: nothing else of the server's changes.
    reader->Join();
    return;
  }
  std::unique_lock lock(server_.mutex_);
  server_.Enter(lock, turn);
  // A shared one begun by whoever woke it goes on without the lock.
  if (!lock.owns_lock()) return;
  if (server_.core_->ReaderOfThisThread() == nullptr) level_ = server_.core_->savepoints.size();
}

bool LocalServer::Transaction::Changed() const {
  std::lock_guard lock(server_.mutex_);
  const Core& core = *server_.core_;
  if (!open_ || level_ == 0 || core.savepoints.size() < level_) return false;
  return core.journal.size() > core.savepoints[level_ - 1];
}

LocalServer::Transaction::~Transaction() {
  if (open_) Rollback();
}

bool LocalServer::Transaction::EndedInsideShared() {
  // One inside the thread's shared transaction ends with its depth alone (see LeaveShared): the
  // outer one's end does the rest.
  Core::Reader* reader = server_.core_->OwnReaderUnlocked();
  if (reader == nullptr || reader->depth <= 1) return false;
  open_ = false;
  --reader->depth;
  return true;
}

void LocalServer::Transaction::Commit() {
  if (open_ && EndedInsideShared()) return;
  {
    std::unique_lock lock(server_.mutex_);
    if (!open_) return;
    open_ = false;
    const Core::LetGo letGo(server_, lock);
    server_.Leave(true, lock);
    server_.AfterChange();
  }
  server_.PostGroupEvents(true);
}

void LocalServer::Transaction::Rollback() {
  if (open_ && EndedInsideShared()) return;
  std::unique_lock lock(server_.mutex_);
  if (!open_) return;
  open_ = false;
  const Core::LetGo letGo(server_, lock);
  server_.Leave(false, lock);
}

void LocalServer::ClaimTurn() {
  std::lock_guard lock(mutex_);
  if (Core::Reader* reader = core_->ReaderOfThisThread()) {
    reader->needsTurn = true;
    throw NeedsTurn{};
  }
}

bool LocalServer::ReadsShared() const {
  if (core_->OwnReaderUnlocked() != nullptr) return true;
  // A thread that reads no server's is told at once; one reading another server's looks here.
  if (!core_->ReadsAnyServer()) return false;
  std::lock_guard lock(mutex_);
  return core_->ReaderOfThisThread() != nullptr;
}

void LocalServer::RegisterServerCollection(const std::string& collection, const std::string& key) {
  std::lock_guard lock(mutex_);
  core_->serverOwned.insert(key.empty() ? collection : collection + '\x1f' + key);
}

std::vector<std::filesystem::path> LocalServer::StoreFiles(const std::filesystem::path& file) {
  return detail::SqliteStore::FilesOf(file);
}

LocalServer::StoreStart LocalServer::OpenStore(const std::filesystem::path& file,
                                               const std::filesystem::path& importFile,
                                               const std::vector<std::filesystem::path>& worldSigns) {
  return AdoptStore(std::make_unique<detail::SqliteStore>(file, core_->settings.durable, worldSigns), importFile);
}

LocalServer::StoreStart LocalServer::AdoptStore(std::unique_ptr<detail::Store> store,
                                                const std::filesystem::path& importFile) {
  const std::string file = store->Name();
  const detail::StoreOpening& opening = store->Opening();
  if (const std::uint64_t missing = opening.MissingCommits(); missing > 0) {
    // The log lost what it held from a damaged or missing frame on; the file holds the world as it
    // was before. Said loudly, and the world goes on from what the store holds.
    const std::string line = "store " + file + ": " + std::to_string(missing) + " acknowledged commit" +
                             (missing == 1 ? " is" : "s are") + " missing from it (" + file +
                             "-commits records commit " + std::to_string(*opening.recordedCommits) +
                             ", the store holds " + std::to_string(opening.commits) +
                             "): its write-ahead log was damaged or cut; the world goes on from what the store holds";
    engine::Debug::LogError("LocalServer: " + line);
    if (core_->settings.storeNotice) core_->settings.storeNotice(line);
  } else if (opening.checkedWhole) {
    engine::Debug::Log("LocalServer: store " + file + " checked whole (not the file its last close left): " +
                       std::to_string(opening.commits) + " commits, none of those recorded missing");
  }
  StoreStart start = StoreStart::Created;
  std::optional<detail::Data> loaded;
  if (store->HoldsWorld()) {
    loaded = store->Load();
    start = StoreStart::Loaded;
  } else if (!importFile.empty()) {
    loaded = detail::ReadStateFile(importFile);
    if (loaded) start = StoreStart::Imported;
  }
  std::optional<detail::KeptHistory> history;
  if (start == StoreStart::Loaded) history = store->LoadHistory();
  {
    std::unique_lock lock(mutex_);
    // Not while a transaction is open or a commit is to be written: the store takes the state whole.
    AwaitQuiet(lock);
    PassTurn();  // the turn it was woken with goes on once the lock is let go
    if (loaded) {
      if (core_->data.secretFromSettings) {
        loaded->secret = core_->data.secret;
        loaded->secretFromSettings = true;
      } else if (loaded->secret.empty()) {
        loaded->secret = core_->data.secret;
      }
    }
    // The imported world (or this one) is written whole in one transaction: a start cut short
    // leaves a store that holds no world, and the next start imports again.
    if (start != StoreStart::Loaded) store->WriteAll(loaded ? *loaded : core_->data);
    if (loaded) core_->data = std::move(*loaded);
    core_->store = std::move(store);
    if (core_->store->KeepsApart()) core_->storeApart.store(core_->store.get(), std::memory_order_release);
    if (!core_->settings.holdStoreStart) core_->store->EndStart();
  }
  // The realtime lock comes before the server's.
  TakeHistory(std::move(history));
  return start;
}

void LocalServer::StartWritten() {
  std::unique_lock lock(mutex_);
  if (!core_->store) return;
  AwaitStore(lock);
  core_->store->EndStart();
}

std::optional<std::uint64_t> LocalServer::NextInSequence(std::string_view name) {
  const auto draw = [&](detail::Store& store) -> std::optional<std::uint64_t> {
    try {
      return store.NextInSequence(name);
    } catch (const std::exception& e) {
      // The caller counts on its own: a draw is not refused for its counter.
      engine::Debug::LogError("LocalServer: the sequence " + std::string(name) + " cannot be read: " + e.what());
      return std::nullopt;
    }
  };
  // A store that keeps the sequences apart is asked without the lock, whatever it is writing.
  if (detail::Store* apart = core_->storeApart.load(std::memory_order_acquire)) return draw(*apart);
  std::unique_lock lock(mutex_);
  if (!core_->store) return std::nullopt;
  AwaitStore(lock);
  return draw(*core_->store);
}

void LocalServer::KeepInStore(const std::function<void(detail::Store&)>& write) {
  const auto keep = [&](detail::Store& store) {
    try {
      write(store);
    } catch (const std::exception& e) {
      core_->StoreRefused(e, "a change of the chat history or the notifications");
    }
  };
  if (detail::Store* apart = core_->storeApart.load(std::memory_order_acquire)) return keep(*apart);
  std::unique_lock lock(mutex_);
  if (!core_->store) return;
  AwaitStore(lock);
  keep(*core_->store);
}

}  // namespace lv::services::gameserver
