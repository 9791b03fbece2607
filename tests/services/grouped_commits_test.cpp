// Commits written together, outside the server's lock: while one commit is written, other
// transactions begin, change the state and end, and the ones that ended meanwhile are written in
// the next commit, each answered only once its own commit is written; a commit the store refuses
// fails every transaction of it and every one that stood on it (the group after it, and the one
// open when it failed, at its end) and keeps none of their changes; a transaction taken back
// meanwhile leaves the commit before it kept. Transactions that waited for another share one look
// at what other processes on the store changed; on a store other processes share, they take the
// turn in the order they asked for it, and one asked for while a commit is written begins after
// it, with a look of its own. Shared transactions read beside each other, and wait for the commits
// of what they read; on a store other processes share they take the turn in the order of asking
// with the others, share one look made without the server's lock beside the reads before it, and
// take in what it found once those end. An answer that waits for its commit without its thread
// (AnswerLater) goes out once that commit is written, with the refusal when the store refused it,
// and over the gateway the thread serves other connections meanwhile while each connection's
// answers keep their order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "services/gameserver/errors.hpp"
#include "services/gameserver/grouped_commits.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_store.hpp"
#include "services/gameserver/records.hpp"
#include "services/net/world_gateway.hpp"

namespace {

using namespace lv::services::gameserver;

// Starts `body` on a thread of its own and returns it once the thread sleeps (its state in /proc
// "S" at three looks in a row, 2 ms apart): one that asked for a transaction while another is open
// waits for its turn by then, so a thread started next asks after it, however slow the machine.
std::thread StartedUntilAsleep(std::function<void()> body) {
  std::promise<pid_t> tid;
  std::future<pid_t> known = tid.get_future();
  std::thread thread([tid = std::move(tid), body = std::move(body)]() mutable {
    tid.set_value(::gettid());
    body();
  });
  const std::string stat = "/proc/self/task/" + std::to_string(known.get()) + "/stat";
  for (int asleep = 0, looks = 0; asleep < 3 && looks < 10000; ++looks) {
    std::ifstream in(stat);
    std::string line;
    std::getline(in, line);
    // The state follows the command's name in parentheses, which may hold spaces.
    const std::size_t name = line.rfind(')');
    asleep = name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'S' ? asleep + 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return thread;
}

// A store that keeps nothing: it notes the storage keys of each commit it is given, holds the
// commits given while it is told to (until let go), and refuses the next one as a full disk does
// when told to.
class NotingStore final : public detail::Store {
 public:
  NotingStore() : Store("noting store") {}
  bool HoldsWorld() override { return false; }
  void WriteAll(const detail::Data&) override {}
  void Write(const detail::PreparedCommit& commit) override {
    std::set<std::string> keys;
    std::map<std::string, std::string> bodies;
    for (const detail::PreparedRow& row : commit.rows) {
      if (row.row.kind != detail::RowKind::Storage) continue;
      keys.insert(row.row.b);
      bodies[row.row.b] = row.body.value_or("");
    }
    std::unique_lock lock(mutex_);
    ++holding_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !held_; });
    --holding_;
    const bool refused = std::exchange(refuseNext_, false);
    given_.push_back({keys, refused});
    if (!refused) {
      for (auto& [key, body] : bodies) bodies_[key] = std::move(body);
    }
    changed_.notify_all();
    if (refused) throw detail::StoreFullError("no room left on the store's disk");
  }
  void KeepMessage(std::uint64_t, const IApiChannelMessage&) override {}
  void DropMessage(std::uint64_t) override {}
  void KeepNotification(std::uint64_t, const std::string&, const IApiNotification&) override {}
  void DropNotifications(const std::vector<std::uint64_t>&) override {}

  // The looks at what other processes changed (this store lists none), and whether the store says
  // other processes share it.
  std::atomic<int> looks{0};
  // The looks made while a commit was written (the store is one connection: never).
  std::atomic<int> looksWhileWriting{0};
  bool shared = false;
  bool SharedWithOthers() const override { return shared; }
  // Its one sequence, and whether it keeps it on a connection of its own.
  std::atomic<std::uint64_t> sequence{0};
  bool apart = false;
  std::optional<std::uint64_t> NextInSequence(std::string_view) override { return ++sequence; }
  bool KeepsApart() const override { return apart; }

  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  // Waits until a commit is held.
  bool AwaitHeld() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return holding_ > 0; });
  }
  // The next look lists the note as another process wrote it; the looks are held while told to,
  // and AwaitLookHeld waits until one is.
  void OtherWrites(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    otherNote_.emplace(key, value);
  }
  void HoldLooks(bool held) {
    std::lock_guard lock(mutex_);
    looksHeld_ = held;
    changed_.notify_all();
  }
  bool AwaitLookHeld() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return lookHolding_ > 0; });
  }
  void RefuseNext() {
    std::lock_guard lock(mutex_);
    refuseNext_ = true;
  }
  // The keys of each commit written (refused ones not).
  std::vector<std::set<std::string>> Commits() const {
    std::lock_guard lock(mutex_);
    std::vector<std::set<std::string>> written;
    for (const Given& given : given_) {
      if (!given.refused) written.push_back(given.keys);
    }
    return written;
  }
  // The body the key's row was last written with.
  std::string Body(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = bodies_.find(key);
    return found == bodies_.end() ? std::string() : found->second;
  }
  // Whether a commit holding the key was written.
  bool Written(const std::string& key) const {
    std::lock_guard lock(mutex_);
    for (const Given& given : given_) {
      if (!given.refused && given.keys.count(key)) return true;
    }
    return false;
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
  std::optional<std::vector<ChangedRow>> ChangedRows() override {
    std::vector<ChangedRow> rows;
    {
      std::unique_lock lock(mutex_);
      if (holding_ > 0) ++looksWhileWriting;
      ++lookHolding_;
      changed_.notify_all();
      changed_.wait(lock, [&] { return !looksHeld_; });
      --lookHolding_;
      if (otherNote_) {
        // The note as another process wrote it.
        std::string value;
        for (const char c : otherNote_->second) value += c == '"' ? std::string("\\\"") : std::string(1, c);
        rows.push_back({{detail::RowKind::Storage, "notes", otherNote_->first, ""},
                        R"({"collection":"notes","key":")" + otherNote_->first + R"(","user_id":"","value":")" + value +
                            R"(","version":"elsewhere","read":2,"write":0,"create_time":0,"update_time":0})"});
        otherNote_.reset();
      }
    }
    ++looks;
    return rows;
  }
  [[noreturn]] void Rethrow(const char*) const override { throw; }

 private:
  struct Given {
    std::set<std::string> keys;
    bool refused = false;
  };
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  int holding_ = 0;
  bool refuseNext_ = false;
  bool looksHeld_ = false;
  int lookHolding_ = 0;
  std::optional<std::pair<std::string, std::string>> otherNote_;
  std::vector<Given> given_;
  std::map<std::string, std::string> bodies_;
};

StorageObjectWrite Note(const std::string& key, const std::string& value) {
  return StorageObjectWrite{"notes", key, value, "", 2, 0};
}

std::optional<std::string> Stored(LocalServer& server, const std::string& key) {
  const auto found = server.AdminReadStorage({{"notes", key, "", ""}});
  if (found.empty()) return std::nullopt;
  return found.front().Value;
}

// How one transaction on a thread of its own ended: whether its commit was refused, and whether
// the store had written its note when Commit returned.
struct Ended {
  bool refused = false;
  bool writtenFirst = false;
};

class GroupedCommitsTest : public ::testing::Test {
 protected:
  GroupedCommitsTest() {
    auto owned = std::make_unique<NotingStore>();
    store = owned.get();
    server.AdoptStore(std::move(owned));
  }

  // Writes the note in a transaction of its own on another thread, `ending` run before its commit
  // (nothing: it commits; a Rollback: it is taken back).
  std::future<Ended> Writes(const std::string& key, std::function<void(LocalServer::Transaction&)> ending = {},
                            const std::string& value = "{\"n\":1}") {
    return std::async(std::launch::async, [this, key, ending, value] {
      Ended ended;
      LocalServer::Transaction transaction(server);
      server.AdminWriteStorage("", {Note(key, value)});
      if (ending) ending(transaction);
      try {
        transaction.Commit();
      } catch (const ApiResponseException& refused) {
        ended.refused = true;
        EXPECT_NE(std::string(refused.what()).find("disk is full"), std::string::npos) << refused.what();
      }
      ended.writtenFirst = store->Written(key);
      return ended;
    });
  }

  // The first commit ("first") held by the store while the others run.
  std::future<Ended> FirstHeld() {
    store->Hold();
    std::future<Ended> first = Writes("first");
    EXPECT_TRUE(store->AwaitHeld());
    return first;
  }

  LocalServer server;
  NotingStore* store = nullptr;
};

TEST_F(GroupedCommitsTest, TransactionsEndedWhileACommitIsWrittenAreWrittenTogetherAfterIt) {
  std::future<Ended> first = FirstHeld();
  // The server's lock is free while the store writes: these begin, change the state and end.
  std::future<Ended> second = Writes("second");
  std::future<Ended> third = Writes("third");
  for (std::future<Ended>* waiting : {&second, &third}) {
    EXPECT_EQ(waiting->wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "answered before the commit it stood on was written";
  }
  store->Release();
  for (std::future<Ended>* ended : {&first, &second, &third}) {
    const Ended e = ended->get();
    EXPECT_FALSE(e.refused);
    EXPECT_TRUE(e.writtenFirst) << "answered before its commit";
  }
  EXPECT_EQ(store->Commits(), (std::vector<std::set<std::string>>{{"first"}, {"second", "third"}}));
  for (const char* key : {"first", "second", "third"}) EXPECT_EQ(Stored(server, key), "{\"n\":1}") << key;
}

// Every thread waiting for the turn or for its commit is woken at last, however the transactions
// before it ended: committed alone or grouped, taken back, a shared one that read, as a server
// call of its own (which ends with the lock held, where a transaction ends by letting it go), or
// with its answer left to wait for its commit (settled at last, once that commit is written).
TEST_F(GroupedCommitsTest, ManyThreadsEndingEveryWayAllEndWithTheirCommitsWritten) {
  // On a store of this process alone, and on one other processes share (the turn in the order of
  // asking, the shared ones beside each other after a look).
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared store" : "store of this process alone");
    store->shared = shared;
    const std::string prefix = shared ? "shared-" : "";
    constexpr int kThreads = 12;
    constexpr int kRounds = 40;
    std::vector<std::future<void>> threads;
    std::mutex settledMutex;
    std::condition_variable settledChanged;
    int waitingAnswers = 0;
    std::vector<std::string> settledUnwritten;
    for (int t = 0; t < kThreads; ++t) {
      threads.push_back(std::async(std::launch::async, [&, t] {
        for (int round = 0; round < kRounds; ++round) {
          const std::string key = prefix + std::to_string(t) + "-" + std::to_string(round);
          switch ((t + round) % 6) {
            case 0: {
              LocalServer::Transaction transaction(server);
              server.AdminWriteStorage("", {Note(key, "{}")});
              transaction.Commit();
              break;
            }
            case 1: {
              const GroupedCommits grouped;
              LocalServer::Transaction transaction(server);
              server.AdminWriteStorage("", {Note(key, "{}")});
              transaction.Commit();
              break;
            }
            case 2: {
              LocalServer::Transaction transaction(server);
              server.AdminWriteStorage("", {Note(key + "-taken-back", "{}")});
              transaction.Rollback();
              server.AdminWriteStorage("", {Note(key, "{}")});
              break;
            }
            case 3: {
              // A read beside the others, then the write in the turn.
              {
                LocalServer::Transaction reading(server, LocalServer::Turn::Shared);
                (void)Stored(server, key);
                reading.Commit();
              }
              server.AdminWriteStorage("", {Note(key, "{}")});
              break;
            }
            case 4: {
              AnswerLater later;
              {
                const GroupedCommits grouped(GroupedCommits::kMayAnswerLater);
                LocalServer::Transaction transaction(server);
                server.AdminWriteStorage("", {Note(key, "{}")});
                transaction.Commit();
              }
              if (!later.Waiting()) break;
              {
                std::lock_guard lock(settledMutex);
                ++waitingAnswers;
              }
              later.Waiting()->WhenSettled([&, key](const std::shared_ptr<AnswerLater::Pending>&) {
                std::lock_guard lock(settledMutex);
                if (!store->Written(key)) settledUnwritten.push_back(key);
                --waitingAnswers;
                settledChanged.notify_all();
              });
              break;
            }
            default:
              server.AdminWriteStorage("", {Note(key, "{}")});
          }
        }
      }));
    }
    for (std::future<void>& thread : threads) {
      ASSERT_EQ(thread.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "a thread was never woken";
    }
    {
      std::unique_lock lock(settledMutex);
      ASSERT_TRUE(settledChanged.wait_for(lock, std::chrono::seconds(60), [&] { return waitingAnswers == 0; }))
          << waitingAnswers << " answers waiting for a commit never written";
      EXPECT_TRUE(settledUnwritten.empty()) << "settled before its commit: " << settledUnwritten.front();
    }
    for (int t = 0; t < kThreads; ++t) {
      for (int round = 0; round < kRounds; ++round) {
        const std::string key = prefix + std::to_string(t) + "-" + std::to_string(round);
        EXPECT_TRUE(store->Written(key)) << key;
        EXPECT_FALSE(store->Written(key + "-taken-back")) << key;
      }
    }
  }
}

// A thread waiting for the turn watches a while for its end before it sleeps: every one begins at
// last when the transactions before it hold the turn for about as long as a watch, shorter or
// longer, so that watches run out as the turn comes free (one whose watch ran out sleeps only once
// it saw the turn still taken).
TEST_F(GroupedCommitsTest, ThreadsWaitingWhileTheTurnIsHeldAboutAsLongAsAWatchAllBegin) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 1000;
  std::vector<std::future<void>> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.push_back(std::async(std::launch::async, [this, t] {
      for (int round = 0; round < kRounds; ++round) {
        const std::string key = std::to_string(t) + "-" + std::to_string(round);
        const GroupedCommits grouped;
        LocalServer::Transaction transaction(server);
        server.AdminWriteStorage("", {Note(key, "{}")});
        // Held from nothing to twice a watch.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds((t * 37 + round * 53) % 200);
        while (std::chrono::steady_clock::now() < until) {
        }
        transaction.Commit();
      }
    }));
  }
  for (std::future<void>& thread : threads) {
    ASSERT_EQ(thread.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "a thread was never woken";
  }
  for (int t = 0; t < kThreads; ++t) {
    for (int round = 0; round < kRounds; ++round) {
      EXPECT_TRUE(store->Written(std::to_string(t) + "-" + std::to_string(round))) << t << "-" << round;
    }
  }
}

// The group waiting is written once the commit before it is, whatever transaction is open then
// (one that waits for a lock the group's thread holds would wait for ever): a row that one changed
// is written as it was before it, and its change comes with its own commit.
TEST_F(GroupedCommitsTest, AGroupIsWrittenWhileATransactionIsOpenWithoutThatOnesChanges) {
  std::future<Ended> first = FirstHeld();
  std::future<Ended> second = Writes("second");
  ASSERT_EQ(second.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  std::promise<void> opened;
  std::promise<void> secondAnswered;
  std::future<Ended> third = Writes(
      "second",
      [&](LocalServer::Transaction&) {
        server.AdminWriteStorage("", {Note("third", "{}")});
        opened.set_value();
        secondAnswered.get_future().wait();
      },
      "{\"n\":2}");
  opened.get_future().wait();
  store->Release();
  EXPECT_FALSE(first.get().refused);
  ASSERT_EQ(second.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the group waited for the transaction open after it";
  EXPECT_FALSE(second.get().refused);
  EXPECT_EQ(store->Body("second").find("{\\\"n\\\":2}"), std::string::npos) << store->Body("second");
  EXPECT_NE(store->Body("second").find("{\\\"n\\\":1}"), std::string::npos) << store->Body("second");
  EXPECT_FALSE(store->Written("third"));
  secondAnswered.set_value();
  EXPECT_FALSE(third.get().refused);
  EXPECT_NE(store->Body("second").find("{\\\"n\\\":2}"), std::string::npos) << store->Body("second");
  EXPECT_EQ(store->Commits(), (std::vector<std::set<std::string>>{{"first"}, {"second"}, {"second", "third"}}));
  EXPECT_EQ(Stored(server, "second"), "{\"n\":2}");
}

TEST_F(GroupedCommitsTest, ACommitTheStoreRefusesFailsEveryTransactionThatStoodOnItAndKeepsNothing) {
  std::future<Ended> first = FirstHeld();
  std::future<Ended> second = Writes("second");
  ASSERT_EQ(second.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  // One open when the refusal comes fails at its end.
  std::promise<void> opened;
  std::promise<void> refusedMeanwhile;
  std::future<Ended> third = Writes("third", [&](LocalServer::Transaction&) {
    opened.set_value();
    refusedMeanwhile.get_future().wait();
  });
  opened.get_future().wait();
  store->RefuseNext();
  store->Release();
  const Ended firstEnded = first.get();
  const Ended secondEnded = second.get();
  EXPECT_TRUE(firstEnded.refused);
  EXPECT_TRUE(secondEnded.refused) << "answered as kept though the commit it read from was refused";
  refusedMeanwhile.set_value();
  EXPECT_TRUE(third.get().refused) << "kept though it read what a refused commit wrote";
  for (const char* key : {"first", "second", "third"}) EXPECT_FALSE(Stored(server, key)) << key;
  EXPECT_TRUE(store->Commits().empty());
  // The server goes on: the next commit is written.
  server.AdminWriteStorage("", {Note("after", "{}")});
  EXPECT_EQ(store->Commits(), (std::vector<std::set<std::string>>{{"after"}}));
}

// A transaction that ends under AnswerLater while a commit is written leaves its own to be written
// after it and returns at once, and the thread goes on: the answer is settled once its commit is
// written (its notifications kept for then), or with the refusal (the answer the refusal's, the
// notifications dropped) when the store refuses the commit it stood on. One that ends with nothing
// written and nobody after it writes its own commit and leaves nothing waiting.
TEST_F(GroupedCommitsTest, AnAnswerLeftToWaitIsSettledOnceItsCommitIsWrittenOrRefused) {
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "refused" : "written");
    const std::string round = refuse ? "refused-" : "written-";
    store->Hold();
    std::future<Ended> first = Writes(round + "first");
    ASSERT_TRUE(store->AwaitHeld());
    std::vector<std::shared_ptr<AnswerLater::Pending>> waiting;
    std::vector<std::promise<bool>> settled(2);  // whether the commit was written by then
    std::vector<bool> delivered(2, false);
    for (std::size_t n = 0; n < 2; ++n) {
      const std::string key = round + std::to_string(n);
      AnswerLater later;
      {
        const GroupedCommits grouped(GroupedCommits::kMayAnswerLater);
        LocalServer::Transaction transaction(server);
        server.AdminWriteStorage("", {Note(key, "{}")});
        transaction.Commit();
      }
      ASSERT_TRUE(later.Waiting()) << "waited for a commit being written";
      later.Waiting()->kept.push_back([&delivered, n] { delivered[n] = true; });
      later.Waiting()->instead = [](const std::string& refusal) { return "refused: " + refusal; };
      later.Waiting()->WhenSettled([this, key, &settled, n](const std::shared_ptr<AnswerLater::Pending>&) {
        settled[n].set_value(store->Written(key));
      });
      waiting.push_back(later.Waiting());
    }
    std::future<bool> firstSettled = settled[0].get_future();
    std::future<bool> secondSettled = settled[1].get_future();
    EXPECT_EQ(firstSettled.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "settled before the commit it stood on was written";
    if (refuse) store->RefuseNext();
    store->Release();
    EXPECT_EQ(first.get().refused, refuse);
    EXPECT_EQ(firstSettled.get(), !refuse) << "settled before its commit was written";
    EXPECT_EQ(secondSettled.get(), !refuse) << "settled before its commit was written";
    for (std::size_t n = 0; n < 2; ++n) {
      const std::optional<std::string> instead = waiting[n]->Finish();
      EXPECT_EQ(instead.has_value(), refuse);
      EXPECT_EQ(instead.value_or("").find("refused: The world's disk is full"), refuse ? 0 : std::string::npos);
      EXPECT_EQ(delivered[n], !refuse);
      EXPECT_EQ(Stored(server, round + std::to_string(n)).has_value(), !refuse);
    }
  }
  AnswerLater later;
  {
    const GroupedCommits grouped(GroupedCommits::kMayAnswerLater);
    LocalServer::Transaction transaction(server);
    server.AdminWriteStorage("", {Note("alone", "{}")});
    transaction.Commit();
  }
  EXPECT_FALSE(later.Waiting());
  EXPECT_TRUE(store->Written("alone"));
}

// A plain HTTP connection of the test's own: requests written back to back, answers read in turn.
class RawHttp {
 public:
  explicit RawHttp(int port) : socket_(io_) {
    socket_.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
  }
  void Send(const std::string& bytes) { boost::asio::write(socket_, boost::asio::buffer(bytes)); }
  // The next answer's body (empty when the connection ended first).
  std::string Read() {
    boost::beast::http::response<boost::beast::http::string_body> answer;
    boost::beast::error_code ec;
    boost::beast::http::read(socket_, buffer_, answer, ec);
    return ec ? std::string() : answer.body();
  }

 private:
  boost::asio::io_context io_;
  boost::asio::ip::tcp::socket socket_;
  boost::beast::flat_buffer buffer_;
};

std::string NoteCall(const std::string& token, const std::string& key) {
  return "POST /v2/rpc/note HTTP/1.1\r\nHost: world\r\nAuthorization: Bearer " + token +
         "\r\nContent-Length: " + std::to_string(key.size()) + "\r\n\r\n" + key;
}

// The gateway's one thread doing the work itself: a procedure's answer waits for its commit while
// the thread serves another connection, goes out once that commit is written (the refusal's when
// the store refused the commit it stood on), and the connection reads its next request only then;
// a stop sends the answers still waiting before the threads end.
TEST_F(GroupedCommitsTest, OverTheGatewayAThreadServesOtherConnectionsWhileAnAnswerWaitsForItsCommit) {
  // A procedure as the world's are: one transaction, its answer left to wait for its commit.
  server.RegisterRpc("note", [this](const RpcContext&, const std::string& key) -> std::string {
    LocalServer::Transaction transaction(server);
    server.AdminWriteStorage("", {Note(key, "{}")});
    try {
      const GroupedCommits grouped(GroupedCommits::kMayAnswerLater);
      transaction.Commit();
    } catch (const ApiResponseException& refused) {
      return "refused: " + refused.Message();
    }
    if (AnswerLater* later = AnswerLater::OnThisThread(); later != nullptr && later->Waiting()) {
      later->Waiting()->instead = [](const std::string& refusal) { return "refused: " + refusal; };
    }
    return "kept " + key;
  });
  const std::string token = server.AuthenticateCustom("custom-noter", "noter", true, {}).AuthToken;
  lv::services::net::GatewayOptions options;
  options.threads = 1;
  lv::services::net::WorldGateway gateway(options, server, server);
  gateway.Start();
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "refused" : "written");
    const std::string a = refuse ? "refused-a" : "written-a";
    const std::string b = refuse ? "refused-b" : "written-b";
    const std::string c = refuse ? "refused-c" : "written-c";
    store->Hold();
    std::future<Ended> first = Writes(c + "-first");
    ASSERT_TRUE(store->AwaitHeld());
    RawHttp one(gateway.Port());
    RawHttp other(gateway.Port());
    one.Send(NoteCall(token, a) + NoteCall(token, b));
    other.Send(NoteCall(token, c));
    // Each answer's body, and whether its note was written when it came.
    using Answers = std::vector<std::pair<std::string, bool>>;
    const auto reads = [this](RawHttp& connection, std::vector<std::string> keys) {
      return std::async(std::launch::async, [this, &connection, keys] {
        Answers answers;
        for (const std::string& key : keys) {
          std::string body = connection.Read();
          answers.emplace_back(std::move(body), store->Written(key));
        }
        return answers;
      });
    };
    std::future<Answers> fromOne = reads(one, {a, b});
    std::future<Answers> fromOther = reads(other, {c});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!Stored(server, a) || !Stored(server, c)) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(Stored(server, a) && Stored(server, c)) << "the thread waited for the first answer's commit";
    EXPECT_FALSE(Stored(server, b)) << "the connection's next request was read before its answer";
    EXPECT_EQ(fromOther.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "answered before the commit it stood on was written";
    if (refuse) store->RefuseNext();
    store->Release();
    EXPECT_EQ(first.get().refused, refuse);
    const std::string refusal = "refused: The world's disk is full: the change was not kept";
    EXPECT_EQ(fromOne.get(), (Answers{{refuse ? refusal : "kept " + a, !refuse}, {"kept " + b, true}}));
    EXPECT_EQ(fromOther.get(), (Answers{{refuse ? refusal : "kept " + c, !refuse}}));
    for (const std::string& key : {a, c}) EXPECT_EQ(Stored(server, key).has_value(), !refuse) << key;
    EXPECT_TRUE(Stored(server, b));
  }
  // A stop waits for the answer still waiting for its commit, and sends it.
  store->Hold();
  std::future<Ended> first = Writes("stop-first");
  ASSERT_TRUE(store->AwaitHeld());
  RawHttp last(gateway.Port());
  last.Send(NoteCall(token, "stop"));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Stored(server, "stop") && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::future<void> stopped = std::async(std::launch::async, [&gateway] { gateway.Stop(); });
  EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
      << "stopped with an answer still to send";
  store->Release();
  EXPECT_FALSE(first.get().refused);
  EXPECT_EQ(last.Read(), "kept stop");
  EXPECT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST_F(GroupedCommitsTest, ATransactionTakenBackWhileACommitIsWrittenLeavesThatCommitKept) {
  std::future<Ended> first = FirstHeld();
  std::future<Ended> second = Writes("second", [](LocalServer::Transaction& transaction) { transaction.Rollback(); });
  second.wait();
  store->Release();
  EXPECT_FALSE(first.get().refused);
  EXPECT_EQ(Stored(server, "first"), "{\"n\":1}");
  EXPECT_FALSE(Stored(server, "second"));
  EXPECT_EQ(store->Commits(), (std::vector<std::set<std::string>>{{"first"}}));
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
    waiting.push_back(StartedUntilAsleep([&, n] {
      LocalServer::Transaction transaction(server);
      {
        std::lock_guard lock(turnsMutex);
        turns.push_back(n);
      }
      transaction.Commit();
    }));
  }
  open->Commit();
  for (std::thread& thread : waiting) thread.join();
  EXPECT_EQ(turns, (std::vector<int>{0, 1, 2, 3}));
}

// On a store other processes share, a transaction asked for while a commit is written begins only
// after it, with a look of its own: what the others committed before it asked is in it.
TEST_F(GroupedCommitsTest, OnASharedStoreOneAskedForWhileACommitIsWrittenBeginsAfterItWithALook) {
  store->shared = true;
  std::future<Ended> first = FirstHeld();
  const int before = store->looks.load();
  std::atomic<bool> begun{false};
  std::future<Ended> second = Writes("second", [&](LocalServer::Transaction&) { begun = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(begun.load()) << "began before the commit it is to see past was written";
  EXPECT_EQ(store->looks.load(), before);
  store->Release();
  EXPECT_FALSE(first.get().refused);
  EXPECT_FALSE(second.get().refused);
  EXPECT_TRUE(begun.load());
  EXPECT_EQ(store->looks.load(), before + 1);
  EXPECT_EQ(store->Commits(), (std::vector<std::set<std::string>>{{"first"}, {"second"}}));
}

// On a store other processes share, a transaction that ends under GroupedCommits while another
// waits to begin leaves its commit for the one after it; when that one needs a look of its own
// (asked for after the last look), which may not stand on a commit still to be written, the
// group is written first, and both go on.
TEST_F(GroupedCommitsTest, OnASharedStoreAGroupWaitingForTheNextIsWrittenBeforeThatOnesLook) {
  store->shared = true;
  std::optional<LocalServer::Transaction> first(std::in_place, server);
  server.AdminWriteStorage("", {Note("first", "{}")});
  std::future<Ended> second = Writes("second");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::future<void> firstEnded = std::async(std::launch::async, [&] {
    const GroupedCommits grouped;
    first->Commit();
  });
  ASSERT_EQ(firstEnded.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the group was never written";
  ASSERT_EQ(second.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(second.get().refused);
  EXPECT_EQ(store->Commits(), (std::vector<std::set<std::string>>{{"first"}, {"second"}}));
}

// A follow of a player this process has not read (another process may have made it since) looks
// at the store's changes first, but not while a commit is written on the store: the player is then
// not found, as by a process that has not looked yet.
TEST_F(GroupedCommitsTest, OnASharedStoreAFollowLooksAtOtherProcessesChangesOnlyWhileNoCommitIsWritten) {
  store->shared = true;
  std::future<Ended> first = FirstHeld();
  const int before = store->looks.load();
  EXPECT_THROW(server.SocketFollowUsers("socket", {"a-player-made-elsewhere"}, {}), ApiResponseException);
  EXPECT_EQ(store->looks.load(), before);
  store->Release();
  EXPECT_FALSE(first.get().refused);
  EXPECT_THROW(server.SocketFollowUsers("socket", {"a-player-made-elsewhere"}, {}), ApiResponseException);
  EXPECT_EQ(store->looks.load(), before + 1);
  EXPECT_EQ(store->looksWhileWriting.load(), 0);
}

// ---- shared transactions: reads beside each other

// A shared transaction on a thread of its own that reads the note, tells `opened`, waits for `go`
// and commits; whether its commit was refused.
std::future<bool> ReadsHeld(LocalServer& server, const std::string& key, std::promise<void>& opened,
                            std::shared_future<void> go) {
  return std::async(std::launch::async, [&server, key, &opened, go] {
    LocalServer::Transaction transaction(server, LocalServer::Turn::Shared);
    EXPECT_TRUE(Stored(server, key).has_value()) << key;
    opened.set_value();
    go.wait();
    try {
      transaction.Commit();
    } catch (const ApiResponseException& refused) {
      EXPECT_NE(std::string(refused.what()).find("disk is full"), std::string::npos) << refused.what();
      return true;
    }
    return false;
  });
}

TEST_F(GroupedCommitsTest, SharedTransactionsReadBesideEachOtherAndOneOfTheTurnWaitsForTheirEnd) {
  server.AdminWriteStorage("", {Note("note", "{\"n\":1}")});
  std::promise<void> opened;
  std::promise<void> go;
  std::future<bool> held = ReadsHeld(server, "note", opened, go.get_future().share());
  opened.get_future().wait();
  // Another shared one reads and ends while the first is open.
  std::future<std::optional<std::string>> beside = std::async(std::launch::async, [this] {
    LocalServer::Transaction transaction(server, LocalServer::Turn::Shared);
    std::optional<std::string> read = Stored(server, "note");
    transaction.Commit();
    return read;
  });
  ASSERT_EQ(beside.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "a read waited for another read's end";
  EXPECT_EQ(beside.get(), "{\"n\":1}");
  // A change waits: the open one reads the state as it began.
  std::future<Ended> change = Writes("note", {}, "{\"n\":2}");
  EXPECT_EQ(change.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
      << "a change ran beside an open read";
  go.set_value();
  EXPECT_FALSE(held.get());
  EXPECT_FALSE(change.get().refused);
  EXPECT_EQ(Stored(server, "note"), "{\"n\":2}");
}

TEST_F(GroupedCommitsTest, ASharedTransactionsFirstChangeThrowsAndSoDoesEveryUseOfItUntilItsEnd) {
  server.AdminWriteStorage("", {Note("note", "{}")});
  const std::size_t commits = store->Commits().size();
  {
    LocalServer::Transaction transaction(server, LocalServer::Turn::Shared);
    EXPECT_TRUE(Stored(server, "note").has_value());
    EXPECT_THROW(server.AdminWriteStorage("", {Note("changed", "{}")}), LocalServer::NeedsTurn);
    // A caller that swallowed it keeps nothing: every change throws it, and so does the commit.
    EXPECT_THROW(server.AdminDeleteStorage({{"notes", "note", "", ""}}), LocalServer::NeedsTurn);
    EXPECT_THROW(LocalServer::Transaction inner(server), LocalServer::NeedsTurn);
    EXPECT_THROW(transaction.Commit(), LocalServer::NeedsTurn);
  }
  {
    // Taken back, it ends without a throw.
    LocalServer::Transaction transaction(server, LocalServer::Turn::Shared);
    EXPECT_THROW(server.ClaimTurn(), LocalServer::NeedsTurn);
    EXPECT_NO_THROW(transaction.Rollback());
  }
  EXPECT_FALSE(Stored(server, "changed"));
  EXPECT_TRUE(Stored(server, "note"));
  EXPECT_EQ(store->Commits().size(), commits);
  // Run again in the turn, it changes the state; a shared one nested in it is of the turn.
  LocalServer::Transaction transaction(server);
  {
    LocalServer::Transaction nested(server, LocalServer::Turn::Shared);
    EXPECT_NO_THROW(server.ClaimTurn());
    server.AdminWriteStorage("", {Note("changed", "{}")});
    nested.Commit();
  }
  transaction.Commit();
  EXPECT_TRUE(store->Written("changed"));
  EXPECT_NO_THROW(server.ClaimTurn()) << "outside a transaction";
}

// A thread reading two servers at once: the transactions nested in each count toward that server's
// shared one only, a change in one is refused there alone, and each server's read ends with it.
TEST_F(GroupedCommitsTest, SharedTransactionsOfTwoServersOnOneThreadEachEndWithTheirOwn) {
  LocalServer other;
  other.AdoptStore(std::make_unique<NotingStore>());
  server.AdminWriteStorage("", {Note("note", "{}")});
  other.AdminWriteStorage("", {Note("note", "{}")});
  {
    LocalServer::Transaction first(server, LocalServer::Turn::Shared);
    {
      LocalServer::Transaction second(other, LocalServer::Turn::Shared);
      {
        LocalServer::Transaction inFirst(server);
        LocalServer::Transaction inSecond(other);
        EXPECT_TRUE(Stored(other, "note").has_value());
        EXPECT_THROW(other.AdminWriteStorage("", {Note("changed", "{}")}), LocalServer::NeedsTurn);
        EXPECT_THROW(LocalServer::Transaction again(other), LocalServer::NeedsTurn);
        EXPECT_NO_THROW(LocalServer::Transaction again(server));
        EXPECT_TRUE(server.ReadsShared());
        EXPECT_TRUE(other.ReadsShared());
        inSecond.Rollback();
        inFirst.Commit();
      }
      EXPECT_THROW(second.Commit(), LocalServer::NeedsTurn);
    }
    EXPECT_TRUE(Stored(server, "note").has_value());
    EXPECT_TRUE(server.ReadsShared());
    EXPECT_FALSE(other.ReadsShared());
    EXPECT_NO_THROW(first.Commit());
  }
  {
    // Begun the other way round, the one begun second still reads once the first ended.
    std::optional<LocalServer::Transaction> first(std::in_place, other, LocalServer::Turn::Shared);
    LocalServer::Transaction second(server, LocalServer::Turn::Shared);
    first->Commit();
    first.reset();
    EXPECT_FALSE(other.ReadsShared());
    EXPECT_TRUE(server.ReadsShared());
    second.Commit();
    EXPECT_FALSE(server.ReadsShared());
    LocalServer::Transaction turn(server);
    EXPECT_FALSE(server.ReadsShared()) << "a transaction of the turn";
    turn.Commit();
  }
  // Both reads ended: a change on either runs at once, from another thread too.
  for (LocalServer* each : {&server, &other}) {
    std::future<void> change = std::async(std::launch::async, [each] {
      LocalServer::Transaction transaction(*each);
      each->AdminWriteStorage("", {Note("changed", "{}")});
      transaction.Commit();
    });
    ASSERT_EQ(change.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "a read was left open";
    change.get();
    EXPECT_TRUE(Stored(*each, "changed").has_value());
  }
}

// A shared transaction that read what a commit being written holds answers once it is written, and
// fails with it when the store refuses it; one that began with everything written does not wait.
TEST_F(GroupedCommitsTest, ASharedTransactionAnswersOnceTheCommitsItReadAreWrittenAndFailsWithThem) {
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "refused" : "written");
    const std::string key = refuse ? "refused" : "written";
    store->Hold();
    std::future<Ended> written = Writes(key);
    ASSERT_TRUE(store->AwaitHeld());
    std::promise<void> opened;
    std::promise<void> go;
    go.set_value();
    std::future<bool> read = ReadsHeld(server, key, opened, go.get_future().share());
    opened.get_future().wait();
    EXPECT_EQ(read.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "answered before the commit it read was written";
    if (refuse) store->RefuseNext();
    store->Release();
    EXPECT_EQ(written.get().refused, refuse);
    EXPECT_EQ(read.get(), refuse) << "answered as kept though what it read was refused";
    EXPECT_EQ(Stored(server, key).has_value(), !refuse);
  }
  LocalServer::Transaction transaction(server, LocalServer::Turn::Shared);
  EXPECT_TRUE(Stored(server, "written").has_value());
  transaction.Commit();
}

// On a store other processes share, shared transactions asked for while one of the turn is open
// wait for its end and then begin together, beside each other, on one look at the other processes'
// changes made by the first of them; one asked for after that look takes one of its own. Whether
// the three wait by then is the scheduler's: the case runs until they did.
TEST_F(GroupedCommitsTest, OnASharedStoreSharedTransactionsThatWaitedReadBesideEachOtherOnOneLook) {
  store->shared = true;
  server.AdminWriteStorage("", {Note("note", "{}")});
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::optional<LocalServer::Transaction> open(std::in_place, server);
    const int before = store->looks.load();
    std::mutex openMutex;
    std::condition_variable allOpen;
    int opened = 0;
    std::vector<std::future<bool>> reading;
    for (int n = 0; n < 3; ++n) {
      reading.push_back(std::async(std::launch::async, [&] {
        LocalServer::Transaction transaction(server, LocalServer::Turn::Shared);
        EXPECT_TRUE(Stored(server, "note").has_value());
        std::unique_lock lock(openMutex);
        ++opened;
        allOpen.notify_all();
        const bool together = allOpen.wait_for(lock, std::chrono::seconds(10), [&] { return opened == 3; });
        lock.unlock();
        transaction.Commit();
        return together;
      }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * (attempt + 1)));
    open->Commit();
    for (std::future<bool>& read : reading) EXPECT_TRUE(read.get()) << "a read waited for another read's end";
    if (store->looks.load() - before != 1) continue;
    LocalServer::Transaction after(server, LocalServer::Turn::Shared);
    after.Commit();
    EXPECT_EQ(store->looks.load() - before, 2);
    return;
  }
  ADD_FAILURE() << "the shared transactions that waited did not share one look";
}

// On a store other processes share, shared transactions and those of the turn begin in the order
// they were asked for (each asks once the one before it waits): a read asked for after a write
// waits for its end, and a write for the reads asked before it.
TEST_F(GroupedCommitsTest, OnASharedStoreReadsAndWritesBeginInTheOrderOfAsking) {
  store->shared = true;
  std::optional<LocalServer::Transaction> open(std::in_place, server);
  std::mutex turnsMutex;
  std::vector<int> turns;
  std::vector<std::thread> waiting;
  for (int n = 0; n < 5; ++n) {
    waiting.push_back(StartedUntilAsleep([&, n] {
      const bool read = n % 2 == 0;
      LocalServer::Transaction transaction(server, read ? LocalServer::Turn::Shared : LocalServer::Turn::Own);
      {
        std::lock_guard lock(turnsMutex);
        turns.push_back(n);
      }
      if (!read) server.AdminWriteStorage("", {Note("written-" + std::to_string(n), "{}")});
      transaction.Commit();
    }));
  }
  open->Commit();
  for (std::thread& thread : waiting) thread.join();
  EXPECT_EQ(turns, (std::vector<int>{0, 1, 2, 3, 4}));
}

// On a store other processes share, a shared transaction asked for while a commit is written
// begins after it, with a look of its own (the look may not come before that commit); one served
// by the look of a write before it begins while that write's commit is written, answers once it
// is written and fails with it when the store refuses it.
TEST_F(GroupedCommitsTest, OnASharedStoreASharedTransactionWaitsForTheCommitsBeforeItsLookOrForThoseItRead) {
  store->shared = true;
  {
    SCOPED_TRACE("asked for while a commit is written");
    std::future<Ended> first = FirstHeld();
    const int before = store->looks.load();
    std::atomic<bool> begun{false};
    std::future<std::optional<std::string>> read = std::async(std::launch::async, [&] {
      LocalServer::Transaction transaction(server, LocalServer::Turn::Shared);
      begun = true;
      std::optional<std::string> seen = Stored(server, "first");
      transaction.Commit();
      return seen;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(begun.load()) << "began before the commit it is to see past was written";
    store->Release();
    EXPECT_FALSE(first.get().refused);
    EXPECT_EQ(read.get(), "{\"n\":1}");
    EXPECT_EQ(store->looks.load(), before + 1);
  }
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "served by a write's look, its commit refused" : "served by a write's look");
    const std::string key = refuse ? "refused" : "written";
    store->Hold();
    std::optional<LocalServer::Transaction> open(std::in_place, server);
    // The write and then the read wait for the open one: the write's look serves the read too.
    std::future<Ended> written = Writes(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::promise<void> opened;
    std::promise<void> go;
    go.set_value();
    std::future<bool> read = ReadsHeld(server, key, opened, go.get_future().share());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const int before = store->looks.load();
    open->Commit();
    ASSERT_TRUE(store->AwaitHeld());
    opened.get_future().wait();
    EXPECT_EQ(store->looks.load(), before + 1) << "the read took a look of its own";
    EXPECT_EQ(read.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "answered before the commit it read was written";
    if (refuse) store->RefuseNext();
    store->Release();
    EXPECT_EQ(written.get().refused, refuse);
    EXPECT_EQ(read.get(), refuse) << "answered as kept though what it read was refused";
    EXPECT_EQ(Stored(server, key).has_value(), !refuse);
  }
}

// On a store other processes share, the look a shared transaction makes runs without the server's
// lock, beside the shared ones open (they go on reading the world as it was), and what it read is
// taken in once they end: it begins then and reads what the other process wrote.
TEST_F(GroupedCommitsTest, OnASharedStoreALookRunsBesideTheOpenReadsAndIsTakenInAfterTheirEnd) {
  store->shared = true;
  server.AdminWriteStorage("", {Note("note", "{\"n\":1}")});
  std::promise<void> opened;
  std::promise<void> go;
  std::future<bool> open = ReadsHeld(server, "note", opened, go.get_future().share());
  opened.get_future().wait();
  store->OtherWrites("note", "{\"n\":2}");
  store->HoldLooks(true);
  std::atomic<bool> begun{false};
  std::future<std::optional<std::string>> looking = std::async(std::launch::async, [&] {
    LocalServer::Transaction transaction(server, LocalServer::Turn::Shared);
    begun = true;
    std::optional<std::string> seen = Stored(server, "note");
    transaction.Commit();
    return seen;
  });
  ASSERT_TRUE(store->AwaitLookHeld());
  // The server's lock is free while the store reads: reads go on meanwhile.
  std::future<std::optional<std::string>> meanwhile =
      std::async(std::launch::async, [&] { return Stored(server, "note"); });
  ASSERT_EQ(meanwhile.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the look held the server's lock";
  EXPECT_EQ(meanwhile.get(), "{\"n\":1}");
  store->HoldLooks(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(begun.load()) << "began beside a read of the world before its look";
  EXPECT_EQ(Stored(server, "note"), "{\"n\":1}") << "the look was taken in under an open read";
  go.set_value();
  EXPECT_FALSE(open.get());
  EXPECT_EQ(looking.get(), "{\"n\":2}");
}

// A number of the store's sequence is drawn while a commit is written when the store keeps its
// sequences on a connection of their own; otherwise only once that commit is written.
TEST(GroupedCommitsApart, ASequenceKeptApartIsDrawnWhileACommitIsWrittenAndAnyOtherAfterIt) {
  for (const bool apart : {true, false}) {
    SCOPED_TRACE(apart ? "kept apart" : "on the commits' connection");
    LocalServer server;
    auto owned = std::make_unique<NotingStore>();
    NotingStore& store = *owned;
    store.apart = apart;
    server.AdoptStore(std::move(owned));
    store.Hold();
    std::future<void> first =
        std::async(std::launch::async, [&] { server.AdminWriteStorage("", {Note("first", "{}")}); });
    EXPECT_TRUE(store.AwaitHeld());
    std::future<std::optional<std::uint64_t>> drawn =
        std::async(std::launch::async, [&] { return server.NextInSequence("kept_order"); });
    const std::future_status status = drawn.wait_for(std::chrono::milliseconds(apart ? 10'000 : 100));
    EXPECT_EQ(status, apart ? std::future_status::ready : std::future_status::timeout);
    store.Release();
    first.get();
    EXPECT_TRUE(drawn.get().has_value());
  }
}
}  // namespace
