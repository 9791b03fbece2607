// Commits written together: a transaction that ends, under GroupedCommits, while another waits to
// begin is written with that one in one commit of the store, and its Commit returns only once that
// commit is written; a commit of the group that the store refuses fails every transaction of it and
// keeps none of their changes; a transaction taken back after a group still writes the group.
// Transactions that waited for another share one look at what other processes on the store changed;
// on a store other processes share, they take the turn in the order they asked for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/gameserver/errors.hpp"
#include "services/gameserver/grouped_commits.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_store.hpp"
#include "services/gameserver/records.hpp"

namespace {

using namespace lv::services::gameserver;

// A store that keeps nothing: it notes the storage keys of each commit it is given, and refuses
// the next one as a full disk does when told to.
class NotingStore final : public detail::Store {
 public:
  NotingStore() : Store("noting store") {}
  bool HoldsWorld() override { return false; }
  void WriteAll(const detail::Data&) override {}
  void Write(const detail::Data&, const detail::RowChanges& rows) override {
    Commit given;
    for (const auto& [row, before] : rows) {
      if (row.kind == detail::RowKind::Storage) given.keys.insert(row.b);
    }
    given.inTheEnd = ending.load();
    std::lock_guard lock(mutex_);
    given.refused = std::exchange(refuseNext_, false);
    given_.push_back(given);
    if (given.refused) throw detail::StoreFullError("no room left on the store's disk");
  }
  void KeepMessage(std::uint64_t, const IApiChannelMessage&) override {}
  void DropMessage(std::uint64_t) override {}
  void KeepNotification(std::uint64_t, const std::string&, const IApiNotification&) override {}
  void DropNotifications(const std::vector<std::uint64_t>&) override {}

  // Set while the test's second transaction ends: each commit notes whether it was.
  std::atomic<bool> ending{false};
  // The looks at what other processes changed (this store lists none), and whether the store says
  // other processes share it.
  std::atomic<int> looks{0};
  bool shared = false;
  bool SharedWithOthers() const override { return shared; }

  void RefuseNext() {
    std::lock_guard lock(mutex_);
    refuseNext_ = true;
  }
  // The keys of each commit written.
  std::vector<std::set<std::string>> Commits() const {
    std::lock_guard lock(mutex_);
    std::vector<std::set<std::string>> written;
    for (const Commit& given : given_) {
      if (!given.refused) written.push_back(given.keys);
    }
    return written;
  }
  std::size_t GivenCount() const {
    std::lock_guard lock(mutex_);
    return given_.size();
  }
  // Whether the last commit given from the `from`th on that held `key` was given while the second
  // transaction ended; none when there was no such commit.
  std::optional<bool> GivenInTheEnd(const std::string& key, std::size_t from) const {
    std::lock_guard lock(mutex_);
    for (std::size_t at = given_.size(); at > from; --at) {
      if (given_[at - 1].keys.count(key)) return given_[at - 1].inTheEnd;
    }
    return std::nullopt;
  }

 protected:
  std::unique_ptr<Rows> Select(const char*) override {
    struct None final : Rows {
      bool Next() override { return false; }
      std::string_view Text(int) override { return {}; }
      std::int64_t Int(int) override { return 0; }
    };
    return std::make_unique<None>();
  }
  std::optional<std::vector<detail::RowId>> ChangedRows() override {
    ++looks;
    return std::vector<detail::RowId>{};
  }
  [[noreturn]] void Rethrow(const char*) const override { throw; }

 private:
  struct Commit {
    std::set<std::string> keys;
    bool inTheEnd = false;
    bool refused = false;
  };
  mutable std::mutex mutex_;
  bool refuseNext_ = false;
  std::vector<Commit> given_;
};

StorageObjectWrite Note(const std::string& key, const std::string& value) {
  return StorageObjectWrite{"notes", key, value, "", 2, 0};
}

std::optional<std::string> Stored(LocalServer& server, const std::string& key) {
  const auto found = server.AdminReadStorage({{"notes", key, "", ""}});
  if (found.empty()) return std::nullopt;
  return found.front().Value;
}

// How the second transaction ends.
enum class Second { Commits, RollsBack };

struct Ending {
  bool grouped = false;  // the first was written with the second's end
  bool firstRefused = false;
  bool secondRefused = false;
  bool firstKept = false;  // the notes hold what the transaction wrote
  bool secondKept = false;
};

class GroupedCommitsTest : public ::testing::Test {
 protected:
  GroupedCommitsTest() {
    auto owned = std::make_unique<NotingStore>();
    store = owned.get();
    server.AdoptStore(std::move(owned));
  }

  // The first transaction writes notes/first and ends under GroupedCommits while a second, begun
  // on another thread once the first is open, waits to write notes/second (and commit, or be taken
  // back). Whether the second waits by then is the scheduler's: the case runs until it did.
  Ending Run(Second second, bool refuse) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const std::string mine = "{\"n\":" + std::to_string(attempt) + "}";
      Ending ending;
      store->ending = false;
      const std::size_t before = store->GivenCount();
      std::optional<LocalServer::Transaction> first(std::in_place, server);
      server.AdminWriteStorage("", {Note("first", mine)});
      std::promise<void> starting;
      std::thread other([&] {
        starting.set_value();
        LocalServer::Transaction transaction(server);
        server.AdminWriteStorage("", {Note("second", mine)});
        store->ending = true;
        if (second == Second::RollsBack) {
          transaction.Rollback();
          return;
        }
        try {
          transaction.Commit();
        } catch (const ApiResponseException&) {
          ending.secondRefused = true;
        }
      });
      starting.get_future().wait();
      std::this_thread::sleep_for(std::chrono::milliseconds(10 * (attempt + 1)));
      if (refuse) store->RefuseNext();
      try {
        const GroupedCommits grouped;
        first->Commit();
      } catch (const ApiResponseException& refused) {
        ending.firstRefused = true;
        EXPECT_NE(std::string(refused.what()).find("disk is full"), std::string::npos) << refused.what();
      }
      // Answered after the commit that held it.
      const std::optional<bool> inTheEnd = store->GivenInTheEnd("first", before);
      EXPECT_TRUE(inTheEnd) << "answered before its commit";
      ending.grouped = inTheEnd.value_or(false);
      other.join();
      first.reset();
      ending.firstKept = Stored(server, "first") == mine;
      ending.secondKept = Stored(server, "second") == mine;
      if (ending.grouped) return ending;
    }
    ADD_FAILURE() << "the second transaction never waited for the first";
    return {};
  }

  LocalServer server;
  NotingStore* store = nullptr;
};

TEST_F(GroupedCommitsTest, TransactionsThatWaitForEachOtherAreWrittenInOneCommit) {
  const Ending ending = Run(Second::Commits, false);
  ASSERT_TRUE(ending.grouped);
  EXPECT_FALSE(ending.firstRefused);
  EXPECT_FALSE(ending.secondRefused);
  EXPECT_TRUE(ending.firstKept);
  EXPECT_TRUE(ending.secondKept);
  EXPECT_EQ(store->Commits().back(), (std::set<std::string>{"first", "second"}));
}

TEST_F(GroupedCommitsTest, AGroupTheStoreRefusesFailsEveryTransactionOfItAndKeepsNothing) {
  const Ending ending = Run(Second::Commits, true);
  ASSERT_TRUE(ending.grouped);
  EXPECT_TRUE(ending.firstRefused);
  EXPECT_TRUE(ending.secondRefused) << "the second was answered as kept though its commit was refused";
  EXPECT_FALSE(ending.firstKept);
  EXPECT_FALSE(ending.secondKept);
  // The server goes on: the next commit is written.
  server.AdminWriteStorage("", {Note("after", "{}")});
  EXPECT_EQ(store->Commits().back(), (std::set<std::string>{"after"}));
}

TEST_F(GroupedCommitsTest, ATransactionTakenBackAfterAGroupStillWritesTheGroup) {
  const Ending ending = Run(Second::RollsBack, false);
  ASSERT_TRUE(ending.grouped);
  EXPECT_FALSE(ending.firstRefused);
  EXPECT_TRUE(ending.firstKept);
  EXPECT_FALSE(ending.secondKept);
  EXPECT_EQ(store->Commits().back(), (std::set<std::string>{"first"}));
}

// Three transactions asked for while one is open look at the other processes' changes once, when
// the first of them begins (everything committed before they were asked for is there by then); one
// asked for after that look takes one of its own. Whether the three wait by then is the
// scheduler's: the case runs until they did.
TEST_F(GroupedCommitsTest, TransactionsThatWaitedShareOneLookAtWhatOtherProcessesChanged) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::optional<LocalServer::Transaction> open(std::in_place, server);
    const int before = store->looks.load();
    std::vector<std::thread> waiting;
    for (int n = 0; n < 3; ++n) {
      waiting.emplace_back([&] {
        LocalServer::Transaction transaction(server);
        transaction.Commit();
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * (attempt + 1)));
    open->Commit();
    for (std::thread& thread : waiting) thread.join();
    if (store->looks.load() - before != 1) continue;
    LocalServer::Transaction after(server);
    after.Commit();
    EXPECT_EQ(store->looks.load() - before, 2);
    return;
  }
  ADD_FAILURE() << "the transactions that waited did not share one look";
}

// On a store other processes share, transactions asked for while one is open take the turn in the
// order they asked (each asks once the one before it waits); the order of the scheduler's wake-ups
// is not theirs.
TEST_F(GroupedCommitsTest, OnASharedStoreTheTurnGoesInTheOrderOfAsking) {
  store->shared = true;
  std::optional<LocalServer::Transaction> open(std::in_place, server);
  std::mutex turnsMutex;
  std::vector<int> turns;
  std::vector<std::thread> waiting;
  for (int n = 0; n < 4; ++n) {
    waiting.emplace_back([&, n] {
      LocalServer::Transaction transaction(server);
      {
        std::lock_guard lock(turnsMutex);
        turns.push_back(n);
      }
      transaction.Commit();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  open->Commit();
  for (std::thread& thread : waiting) thread.join();
  EXPECT_EQ(turns, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
