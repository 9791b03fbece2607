// The PostgreSQL store shared by several servers (as world processes share it): a transaction
// begins with what the others committed before it, a write over a row another server changed
// while the transaction was open (a storage object's version, an account's wallet) is refused with
// nothing kept and the next one is taken, rows the others did not touch are written, two first
// starts write one world, the gacha's pulls and the kept messages' places are one sequence for all
// of them, and the database's password is never in what the store says. A transaction asked for
// while another is open reads what was committed before it was asked, and so does a shared one
// (reads beside each other), which sees one moment of the world; the changes listed with a commit
// that could not be taken in then are read at the next look, a look cut short reads its changes at
// the next one, and statements sent together stop at the one refused.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/gameserver/errors.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/postgresql/pg_connection.hpp"
#include "services/gameserver/postgresql/postgres_store.hpp"
#include "services/gameserver/records.hpp"
#include "support/notification_sink.hpp"
#include "support/postgres_server.hpp"

namespace {

using namespace lv::services::gameserver;

class PostgresStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    lv::test::PostgresServer* server = lv::test::PostgresServer::Shared(whyNot);
    if (!server) GTEST_SKIP() << whyNot;
    address = server->NewDatabase();
  }
  std::string address;
};

StorageObjectWrite Note(const std::string& key, const std::string& value) {
  return StorageObjectWrite{"notes", key, value, "", 1, 1};
}

// The value of the owner's note, "" when there is none.
std::string NoteOf(const LocalServer& server, const std::string& userId, const std::string& key) {
  const auto found = server.AdminReadStorage({{"notes", key, userId, ""}});
  return found.empty() ? "" : found[0].Value;
}

TEST_F(PostgresStore, AWriteOverWhatAnotherServerChangedIsRefusedAndTheRestIsWritten) {
  struct Case {
    const char* name;
    std::function<void(LocalServer&, const std::string&)> first;   // the server that changes first
    std::function<void(LocalServer&, const std::string&)> second;  // the other, from what it read before
    std::optional<GrpcCode> refused;                               // nullopt: the second is written too
    std::function<void(const LocalServer&, const std::string&)> kept;
  };
  const auto wallet = [](const LocalServer& server, const std::string& userId) {
    return server.AdminGetAccount(userId)->Wallet;
  };
  const Case cases[] = {
      {"an object written over one another server replaced",
       [](LocalServer& s, const std::string& u) { s.AdminWriteStorage(u, {Note("a", R"({"n":2})")}); },
       [](LocalServer& s, const std::string& u) { s.AdminWriteStorage(u, {Note("a", R"({"n":3})")}); },
       GrpcCode::FailedPrecondition,
       [](const LocalServer& s, const std::string& u) { EXPECT_EQ(NoteOf(s, u, "a"), R"({"n":2})"); }},
      {"an object written over one another server deleted",
       [](LocalServer& s, const std::string& u) {
         s.AdminDeleteStorage({{"notes", "a", u, ""}});
       },
       [](LocalServer& s, const std::string& u) { s.AdminWriteStorage(u, {Note("a", R"({"n":3})")}); },
       GrpcCode::FailedPrecondition,
       [](const LocalServer& s, const std::string& u) { EXPECT_EQ(NoteOf(s, u, "a"), ""); }},
      {"an object deleted that another server replaced",
       [](LocalServer& s, const std::string& u) { s.AdminWriteStorage(u, {Note("a", R"({"n":2})")}); },
       [](LocalServer& s, const std::string& u) {
         s.AdminDeleteStorage({{"notes", "a", u, ""}});
       },
       GrpcCode::FailedPrecondition,
       [](const LocalServer& s, const std::string& u) { EXPECT_EQ(NoteOf(s, u, "a"), R"({"n":2})"); }},
      {"an object made where another server made one",
       [](LocalServer& s, const std::string& u) { s.AdminWriteStorage(u, {Note("b", R"({"n":2})")}); },
       [](LocalServer& s, const std::string& u) { s.AdminWriteStorage(u, {Note("b", R"({"n":3})")}); },
       GrpcCode::FailedPrecondition,
       [](const LocalServer& s, const std::string& u) { EXPECT_EQ(NoteOf(s, u, "b"), R"({"n":2})"); }},
      {"a wallet moved over another server's move",
       [](LocalServer& s, const std::string& u) { s.AdminSetWallet(u, R"({"coins":5})"); },
       [](LocalServer& s, const std::string& u) { s.AdminSetWallet(u, R"({"coins":7})"); }, GrpcCode::Aborted,
       [&](const LocalServer& s, const std::string& u) { EXPECT_EQ(wallet(s, u), R"({"coins":5})"); }},
      {"an account written with the wallet another server moved since",
       [](LocalServer& s, const std::string& u) { s.AdminSetWallet(u, R"({"coins":5})"); },
       [](LocalServer& s, const std::string& u) { s.AdminSetMetadata(u, R"({"level":2})"); }, GrpcCode::Aborted,
       [&](const LocalServer& s, const std::string& u) {
         EXPECT_EQ(wallet(s, u), R"({"coins":5})");
         EXPECT_EQ(s.AdminGetAccount(u)->User.Metadata, "{}");
       }},
      {"objects the other server did not touch",
       [](LocalServer& s, const std::string& u) { s.AdminWriteStorage(u, {Note("b", R"({"n":2})")}); },
       [](LocalServer& s, const std::string& u) { s.AdminWriteStorage(u, {Note("c", R"({"n":3})")}); }, std::nullopt,
       [](const LocalServer& s, const std::string& u) {
         EXPECT_EQ(NoteOf(s, u, "b"), R"({"n":2})");
         EXPECT_EQ(NoteOf(s, u, "c"), R"({"n":3})");
         EXPECT_EQ(NoteOf(s, u, "a"), R"({"n":1})");
       }},
  };
  lv::test::PostgresServer* postgres = nullptr;
  {
    std::string whyNot;
    postgres = lv::test::PostgresServer::Shared(whyNot);
  }
  // A world written before the wallets and versions had columns of their own (format 1) takes
  // them at its next open, empty: the checks over its rows read their bodies until they are
  // written again.
  std::vector<std::pair<const Case*, bool>> runs;
  for (const bool formerFormat : {false, true}) {
    for (const Case& c : cases) runs.emplace_back(&c, formerFormat);
  }
  for (const auto& [run, formerFormat] : runs) {
    const Case& c = *run;
    SCOPED_TRACE(std::string(c.name) + (formerFormat ? ", on a world of the former format" : ""));
    const std::string database = postgres->NewDatabase();
    std::string userId;
    LocalServer first;
    ASSERT_EQ(postgresql::OpenPostgresStore(first, database), LocalServer::StoreStart::Created);
    userId = first.AuthenticateCustom("shared-user", std::string("shared"), true, {}).UserId;
    first.AdminWriteStorage(userId, {Note("a", R"({"n":1})")});
    first.AdminSetWallet(userId, R"({"coins":1})");
    if (formerFormat) {
      postgresql::PgConnection admin(database);
      admin.Exec("ALTER TABLE accounts DROP COLUMN wallet");
      admin.Exec("ALTER TABLE storage DROP COLUMN version");
      admin.Exec("UPDATE settings SET value = '1' WHERE name = 'format'");
    }
    LocalServer second;
    ASSERT_EQ(postgresql::OpenPostgresStore(second, database), LocalServer::StoreStart::Loaded);
    if (formerFormat) {
      postgresql::PgConnection admin(database);
      EXPECT_EQ(admin.Exec("SELECT value FROM settings WHERE name = 'format'").Text(0, 0), "2");
      EXPECT_EQ(admin.Exec("SELECT COUNT(*) FROM accounts WHERE wallet IS NULL").Int(0, 0), 1);
      EXPECT_EQ(admin.Exec("SELECT COUNT(*) FROM storage WHERE version IS NULL AND key = 'a'").Int(0, 0), 1);
    }
    // The second server's transaction is open (it has read the rows) when the first one commits.
    LocalServer::Transaction racing(second);
    c.first(first, userId);
    if (c.refused) {
      try {
        c.second(second, userId);
        racing.Commit();
        ADD_FAILURE() << "the second server's write was taken";
      } catch (const ApiResponseException& e) {
        EXPECT_EQ(e.GrpcStatusCode(), static_cast<int>(*c.refused)) << e.what();
        if (*c.refused == GrpcCode::FailedPrecondition) {
          EXPECT_EQ(e.Message(), "Storage write rejected - version check failed.");
        }
      }
    } else {
      c.second(second, userId);
      racing.Commit();
    }
    // A server started now reads what was committed; the refused server reads what it met and
    // takes the same write again.
    LocalServer reader;
    ASSERT_EQ(postgresql::OpenPostgresStore(reader, database), LocalServer::StoreStart::Loaded);
    c.kept(reader, userId);
    EXPECT_NO_THROW(c.second(second, userId));
    second.AdminWriteStorage(userId, {Note("later", R"({"n":9})")});
    LocalServer after;
    postgresql::OpenPostgresStore(after, database);
    EXPECT_EQ(NoteOf(after, userId, "later"), R"({"n":9})");
    // Every row written holds its wallet or version beside its body as the body has it.
    postgresql::PgConnection admin(database);
    EXPECT_EQ(admin.Exec("SELECT COUNT(*) FROM accounts WHERE wallet <> body::jsonb ->> 'wallet'").Int(0, 0), 0);
    EXPECT_EQ(admin.Exec("SELECT COUNT(*) FROM storage WHERE version <> body::jsonb ->> 'version'").Int(0, 0), 0);
    if (!formerFormat) {
      EXPECT_EQ(admin.Exec("SELECT COUNT(*) FROM accounts WHERE wallet IS NULL").Int(0, 0), 0);
      EXPECT_EQ(admin.Exec("SELECT COUNT(*) FROM storage WHERE version IS NULL").Int(0, 0), 0);
    }
  }
}

// What one server commits, the other's next transaction holds: each kind of row written, made and
// taken out, and a write over it is not refused.
TEST_F(PostgresStore, ATransactionBeginsWithWhatAnotherServerCommitted) {
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  const Session ann = first.AuthenticateCustom("shared-ann", std::string("ann"), true, {});
  first.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":1})"), Note("gone", R"({"n":1})")});
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  // Made, changed and taken out on the first server after the second one read the world.
  const Session bob = first.AuthenticateCustom("shared-bob", std::string("bob"), true, {});
  first.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":2})")});
  first.AdminDeleteStorage({{"notes", "gone", ann.UserId, ""}});
  first.AdminSetWallet(ann.UserId, R"({"coins":5})");
  first.AddFriends(ann, {bob.UserId}, {});
  GroupCreate spec;
  spec.Name = "Shared hobby";
  spec.Open = true;
  spec.MaxCount = 10;
  const Group made = first.CreateGroup(ann, spec);

  // The second server's next request sees each of them.
  const Session bobThere = second.AuthenticateCustom("shared-bob", std::nullopt, false, {});
  EXPECT_EQ(bobThere.UserId, bob.UserId);
  const FriendList bobs = second.ListFriends(bobThere, std::nullopt, 10, "");
  ASSERT_EQ(bobs.Friends.size(), 1u);
  EXPECT_EQ(bobs.Friends[0].User.Id, ann.UserId);
  {
    LocalServer::Transaction reading(second);
    EXPECT_EQ(NoteOf(second, ann.UserId, "a"), R"({"n":2})");
    EXPECT_EQ(NoteOf(second, ann.UserId, "gone"), "");
    EXPECT_EQ(second.AdminGetAccount(ann.UserId)->Wallet, R"({"coins":5})");
    reading.Commit();
  }
  second.JoinGroup(bobThere, made.Id);
  // Its writes over those rows go through, and the first server reads them in turn.
  EXPECT_NO_THROW(second.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":3})")}));
  EXPECT_NO_THROW(second.AdminSetWallet(ann.UserId, R"({"coins":6})"));
  const FriendList anns = first.ListFriends(ann, std::nullopt, 10, "");
  ASSERT_EQ(anns.Friends.size(), 1u);
  EXPECT_EQ(anns.Friends[0].State, FriendState::InviteSent);
  LocalServer::Transaction reading(first);
  EXPECT_EQ(NoteOf(first, ann.UserId, "a"), R"({"n":3})");
  EXPECT_EQ(first.AdminGetAccount(ann.UserId)->Wallet, R"({"coins":6})");
  reading.Commit();

  // A board made with a record, and a sign-out (its tokens revoked), on the first server.
  EXPECT_NO_THROW(second.ListFriends(ann, std::nullopt, 10, ""));
  ASSERT_TRUE(first.CreateLeaderboard("shared-board"));
  first.AdminWriteLeaderboardRecord("shared-board", ann.UserId, 7, 0, "{}");
  first.SessionLogout(ann);
  const LeaderboardRecordList board = second.ListLeaderboardRecords(bobThere, "shared-board", {}, 10, "");
  ASSERT_EQ(board.Records.size(), 1u);
  EXPECT_EQ(board.Records[0].OwnerId, ann.UserId);
  EXPECT_EQ(board.Records[0].Score, 7);
  EXPECT_THROW(second.ListFriends(ann, std::nullopt, 10, ""), ApiResponseException);
}

// A player signs in on one process and the balancer sends his next requests to another, which has
// not looked at the store since: his first procedure and his socket are his there, and the token
// of an account banned on the first process is refused on the second.
TEST_F(PostgresStore, AnAccountMadeOnAnotherServerIsKnownAtItsFirstProcedureAndSocket) {
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  second.RegisterRpc("whoami", [](const RpcContext& context, const std::string&) { return context.userId; });
  const Session ann = first.AuthenticateCustom("elsewhere-ann", std::string("ann"), true, {});
  const Session bob = first.AuthenticateCustom("elsewhere-bob", std::string("bob"), true, {});

  EXPECT_EQ(second.CallRpc(ann, "whoami", "", "").Payload, ann.UserId);
  const UserPresence there = second.SocketConnect(bob, true, "en", std::make_shared<lv::test::DiscardingSink>());
  EXPECT_EQ(there.UserId, bob.UserId);
  EXPECT_EQ(there.Username, "bob");

  const Session carl = first.AuthenticateCustom("elsewhere-carl", std::string("carl"), true, {});
  first.AdminSetBanned(carl.UserId, true);
  EXPECT_THROW(second.CallRpc(carl, "whoami", "", ""), ApiResponseException);
}

// A commit lists its rows in one statement, their keys in text arrays: no key's quotes,
// backslashes, commas, braces, spaces or "NULL" change which rows another server reads.
TEST_F(PostgresStore, RowsOfEveryKeyACommitListsAreReadByAnotherServer) {
  const std::vector<std::string> keys = {
      "plain", "with \"quotes\"", "back\\slash\\", "{braced,comma}", "NULL", "null", " spaced ", "\"",
      "\\",    "ünïcödé",         "a,b\",c"};
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  const Session ann = first.AuthenticateCustom("listed-ann", std::string("ann"), true, {});
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  // Written in one commit.
  std::vector<StorageObjectWrite> notes;
  for (std::size_t at = 0; at < keys.size(); ++at) {
    notes.push_back(Note(keys[at], R"({"n":)" + std::to_string(at) + "}"));
  }
  first.AdminWriteStorage(ann.UserId, notes);
  LocalServer::Transaction reading(second);
  for (std::size_t at = 0; at < keys.size(); ++at) {
    SCOPED_TRACE(keys[at]);
    EXPECT_EQ(NoteOf(second, ann.UserId, keys[at]), R"({"n":)" + std::to_string(at) + "}");
  }
  reading.Commit();
}

// A transaction asked for while another is open on the server (after that one read the others'
// changes) holds what another server committed before it was asked for.
TEST_F(PostgresStore, ATransactionAskedForWhileAnotherIsOpenHoldsWhatWasCommittedBeforeItWasAsked) {
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  const Session ann = first.AuthenticateCustom("asked-ann", std::string("ann"), true, {});
  first.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":1})")});
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  for (int n = 2; n < 5; ++n) {
    const std::string value = "{\"n\":" + std::to_string(n) + "}";
    std::optional<LocalServer::Transaction> open(std::in_place, second);
    first.AdminWriteStorage(ann.UserId, {Note("a", value)});
    std::string seen;
    std::thread later([&] {
      LocalServer::Transaction asked(second);
      seen = NoteOf(second, ann.UserId, "a");
      asked.Commit();
    });
    // Longer each round, so that the later one has surely waited for the open one in some.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 * n));
    open->Commit();
    later.join();
    EXPECT_EQ(seen, value);
  }
}

// Shared transactions (reads beside each other) on one server while another server writes: each
// sees one moment of the world (two notes the other writes together are equal in it) and holds
// what the other committed before it was asked for. A change in one throws NeedsTurn and writes
// nothing; run again in the turn, it writes over the version the other committed. With many
// reading, most are asked for while a look is under way and are served by the one sent as soon as
// it is taken in; with writes of the reading server's own among them, a look is sent only when no
// transaction of the turn asked for before waits, and every read and write ends.
TEST_F(PostgresStore, ASharedTransactionBesideAnotherServersWritesSeesOneMomentAndWhatWasCommittedBefore) {
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  const Session ann = first.AuthenticateCustom("beside-ann", std::string("ann"), true, {});
  const auto both = [&](int n) {
    const std::string value = "{\"n\":" + std::to_string(n) + "}";
    first.AdminWriteStorage(ann.UserId, {Note("a", value), Note("b", value)});
  };
  both(0);
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  const Session bob = second.AuthenticateCustom("beside-bob", std::string("bob"), true, {});
  std::atomic<int> committed{0};
  struct Case {
    int readers;
    int ownWriters;  // threads of the reading server writing in its turn meanwhile
  };
  int upTo = 0;
  for (const Case c : {Case{4, 0}, Case{24, 0}, Case{24, 3}}) {
    SCOPED_TRACE(std::to_string(c.readers) + " readers, " + std::to_string(c.ownWriters) + " writing");
    std::atomic<bool> writing{true};
    const int from = upTo + 1;
    upTo += 150;
    std::thread writer([&, from, last = upTo] {
      for (int n = from; n <= last; ++n) {
        both(n);
        committed = n;
      }
      writing = false;
    });
    std::atomic<int> reads{0};
    std::atomic<int> ownWrites{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < c.ownWriters; ++t) {
      readers.emplace_back([&, t] {
        for (int k = 0; writing.load(); ++k) {
          second.AdminWriteStorage(bob.UserId, {Note("own" + std::to_string(t), "{\"k\":" + std::to_string(k) + "}")});
          ++ownWrites;
        }
      });
    }
    for (int t = 0; t < c.readers; ++t) {
      readers.emplace_back([&] {
        while (writing.load()) {
          const int before = committed.load();
          LocalServer::Transaction reading(second, LocalServer::Turn::Shared);
          const std::string a = NoteOf(second, ann.UserId, "a");
          const std::string b = NoteOf(second, ann.UserId, "b");
          reading.Commit();
          EXPECT_EQ(a, b) << "read across two moments of the world";
          const int seen = std::stoi(a.substr(a.find(':') + 1));
          EXPECT_GE(seen, before) << "missed what was committed before it was asked for";
          ++reads;
        }
      });
    }
    writer.join();
    for (std::thread& reader : readers) reader.join();
    EXPECT_GT(reads.load(), 0);
    if (c.ownWriters > 0) {
      EXPECT_GT(ownWrites.load(), 0);
    }
  }

  {
    LocalServer::Transaction reading(second, LocalServer::Turn::Shared);
    EXPECT_EQ(NoteOf(second, ann.UserId, "a"), "{\"n\":" + std::to_string(upTo) + "}");
    EXPECT_THROW(second.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":"second"})")}), LocalServer::NeedsTurn);
    reading.Rollback();
  }
  EXPECT_EQ(NoteOf(first, ann.UserId, "a"), "{\"n\":" + std::to_string(upTo) + "}");
  {
    LocalServer::Transaction again(second);
    EXPECT_NO_THROW(second.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":"second"})")}));
    EXPECT_NO_THROW(again.Commit());
  }
  LocalServer::Transaction reading(first, LocalServer::Turn::Shared);
  EXPECT_EQ(NoteOf(first, ann.UserId, "a"), R"({"n":"second"})");
  reading.Commit();
}

// The list of changes read with a commit is taken in only when nothing of the server's own is
// uncommitted then: a commit that ends while a transaction is open (it began during the commit,
// served by the look before it) leaves what another server committed meanwhile to the next look,
// which reads it.
TEST_F(PostgresStore, ChangesListedWithACommitThatEndsBesideAnOpenTransactionAreReadAtTheNextLook) {
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  const Session ann = first.AuthenticateCustom("listed-ann", std::string("ann"), true, {});
  first.AdminWriteStorage(ann.UserId, {Note("other", R"({"n":1})")});
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  std::optional<LocalServer::Transaction> open(std::in_place, second);
  std::promise<void> begun;
  std::promise<void> otherWritten;
  std::thread writing([&] {
    LocalServer::Transaction transaction(second);
    begun.set_value();
    otherWritten.get_future().wait();
    second.AdminWriteStorage(ann.UserId, {Note("own", R"({"n":1})")});
    transaction.Commit();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::thread beside([&] {
    // Served by the writing one's look: it begins while that one's commit is written, and is open
    // when it ends.
    LocalServer::Transaction transaction(second);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    transaction.Commit();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  open->Commit();
  begun.get_future().wait();
  first.AdminWriteStorage(ann.UserId, {Note("other", R"({"n":2})")});
  otherWritten.set_value();
  writing.join();
  beside.join();
  LocalServer::Transaction after(second);
  EXPECT_EQ(NoteOf(second, ann.UserId, "other"), R"({"n":2})");
  EXPECT_EQ(NoteOf(second, ann.UserId, "own"), R"({"n":1})");
  after.Commit();
}

// Holds one storage object's row (its key's, of every owner) in a transaction of its own: a
// commit that writes it waits there until it is let go, its writes before it made and those after
// it not yet.
class RowHeld {
 public:
  RowHeld(const std::string& address, const std::string& key) : admin_(address) {
    admin_.Exec("BEGIN");
    admin_.Exec("SELECT 1 FROM storage WHERE key = $1 FOR UPDATE", {key});
  }
  ~RowHeld() { LetGo(); }
  // Until a commit waits for it.
  void AwaitCommit() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (admin_.Exec("SELECT COUNT(*) FROM pg_locks WHERE NOT granted").Int(0, 0) == 0 &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  void LetGo() {
    if (std::exchange(held_, false)) admin_.Exec("COMMIT");
  }

 private:
  postgresql::PgConnection admin_;
  bool held_ = true;
};

// Until `done` holds, for at most `limit`.
bool Within(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return done();
}

// A transaction asked for while a commit of its server is being written runs while it is under
// way, after a look on a connection of its own, and holds what another server committed before it
// was asked for; it answers once that commit is written.
TEST_F(PostgresStore, ATransactionAskedForWhileACommitIsWrittenRunsBesideItWithWhatOthersCommittedBefore) {
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  const Session ann = first.AuthenticateCustom("apart-ann", std::string("ann"), true, {});
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  second.AdminWriteStorage(ann.UserId, {Note("own", R"({"n":1})")});
  first.AdminWriteStorage(ann.UserId, {Note("other", R"({"n":2})")});
  RowHeld held(address, "own");
  std::thread writing([&] { second.AdminWriteStorage(ann.UserId, {Note("own", R"({"n":3})")}); });
  held.AwaitCommit();
  std::atomic<bool> ran{false};
  std::atomic<bool> answered{false};
  std::string other;
  std::string own;
  std::thread asked([&] {
    LocalServer::Transaction transaction(second);
    other = NoteOf(second, ann.UserId, "other");
    own = NoteOf(second, ann.UserId, "own");
    ran = true;
    transaction.Commit();
    answered = true;
  });
  EXPECT_TRUE(Within(std::chrono::seconds(10), [&] { return ran.load(); }));
  // It read the commit under way, and answers only once that is written.
  EXPECT_FALSE(answered.load());
  held.LetGo();
  writing.join();
  asked.join();
  EXPECT_EQ(other, R"({"n":2})");
  EXPECT_EQ(own, R"({"n":3})");
  LocalServer after;
  postgresql::OpenPostgresStore(after, address);
  EXPECT_EQ(NoteOf(after, ann.UserId, "own"), R"({"n":3})");
}

// A look made while a commit is written that lists a row of the commit (another server changed
// it since this one read it) is not taken: the transaction asked for meanwhile waits for the
// commit, which is refused at that row, and then holds the other server's row. (The commit waits at
// a row written before that one.)
TEST_F(PostgresStore, ALookBesideACommitThatListsOneOfItsRowsIsNotTakenAndTheTransactionWaitsForTheCommit) {
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  const Session ann = first.AuthenticateCustom("clash-ann", std::string("ann"), true, {});
  first.AdminWriteStorage(ann.UserId, {Note("0", R"({"n":1})"), Note("a", R"({"n":1})")});
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  std::promise<void> begun;
  std::promise<void> otherWritten;
  std::optional<GrpcCode> refused;
  std::thread writing([&] {
    try {
      LocalServer::Transaction transaction(second);
      begun.set_value();
      otherWritten.get_future().wait();
      second.AdminWriteStorage(ann.UserId, {Note("0", R"({"n":3})"), Note("a", R"({"n":3})")});
      transaction.Commit();
    } catch (const ApiResponseException& e) {
      refused = static_cast<GrpcCode>(e.GrpcStatusCode());
    }
  });
  begun.get_future().wait();
  first.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":2})")});
  RowHeld held(address, "0");
  otherWritten.set_value();
  held.AwaitCommit();
  std::atomic<bool> ran{false};
  std::string seen;
  std::thread asked([&] {
    LocalServer::Transaction transaction(second);
    seen = NoteOf(second, ann.UserId, "a");
    ran = true;
    transaction.Commit();
  });
  EXPECT_FALSE(Within(std::chrono::milliseconds(300), [&] { return ran.load(); }));
  held.LetGo();
  writing.join();
  asked.join();
  EXPECT_EQ(refused, GrpcCode::FailedPrecondition);
  EXPECT_EQ(seen, R"({"n":2})");
}

// A look at another server's changes cut short after the list was read (here its rows' table is
// away) lists those changes again at the next look: the row is read then, not passed over.
TEST_F(PostgresStore, AChangeWhoseRowCouldNotBeReadIsReadAtTheNextLook) {
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  const Session ann = first.AuthenticateCustom("cut-ann", std::string("ann"), true, {});
  first.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":1})")});
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  first.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":2})")});
  postgresql::PgConnection admin(address);
  admin.Exec("ALTER TABLE storage RENAME TO storage_away");
  {
    // The look fails (logged); the transaction goes on with what the server holds.
    LocalServer::Transaction cut(second);
    EXPECT_EQ(NoteOf(second, ann.UserId, "a"), R"({"n":1})");
    cut.Commit();
  }
  admin.Exec("ALTER TABLE storage_away RENAME TO storage");
  LocalServer::Transaction again(second);
  EXPECT_EQ(NoteOf(second, ann.UserId, "a"), R"({"n":2})");
  again.Commit();
}

// Statements sent together: their results in order, however many they are; one the server refuses
// is named by its place, none after it runs, and the connection takes statements again. So too
// when they are sent and their results received apart.
TEST_F(PostgresStore, StatementsSentTogetherRunInOrderAndStopAtTheOneRefused) {
  postgresql::PgConnection db(address);
  db.Exec("CREATE TABLE numbers (n INTEGER PRIMARY KEY)");
  std::vector<postgresql::PgStatement> many{{"BEGIN", {}}};
  for (int n = 0; n < 1200; ++n) {
    many.push_back({"INSERT INTO numbers (n) VALUES ($1::integer)", {std::to_string(n)}});
  }
  many.push_back({"SELECT COUNT(*) FROM numbers", {}});
  many.push_back({"COMMIT", {}});
  const std::vector<postgresql::PgResult> results = db.ExecAll(many);
  ASSERT_EQ(results.size(), many.size());
  EXPECT_EQ(results[results.size() - 2].Int(0, 0), 1200);

  const std::vector<postgresql::PgStatement> refused{{"BEGIN", {}},
                                                     {"INSERT INTO numbers (n) VALUES (5000)", {}},
                                                     {"INSERT INTO numbers (n) VALUES (7)", {}},
                                                     {"INSERT INTO numbers (n) VALUES (5001)", {}},
                                                     {"COMMIT", {}}};
  // The refusal names the statement at fault (the repeated key, the third) and its SQLSTATE.
  const auto expectRefusedAtTheRepeatedKey = [&](const std::function<void()>& run) {
    try {
      run();
      ADD_FAILURE() << "a repeated key was taken";
    } catch (const postgresql::PgError& e) {
      EXPECT_EQ(e.Statement(), 2);
      EXPECT_EQ(e.SqlState(), "23505");
    }
    db.RollbackIfOpen();
  };
  expectRefusedAtTheRepeatedKey([&] { db.ExecAll(refused); });
  EXPECT_EQ(db.Exec("SELECT COUNT(*) FROM numbers WHERE n >= 5000").Int(0, 0), 0);
  EXPECT_EQ(db.Exec("SELECT COUNT(*) FROM numbers").Int(0, 0), 1200);

  // Sent, and received later on another thread: the same results, and the same refusal.
  db.Send({{"SELECT COUNT(*) FROM numbers", {}, true}, {"SELECT $1::integer + 1", {"41"}}});
  std::vector<postgresql::PgResult> received;
  std::thread([&] { received = db.Receive(); }).join();
  ASSERT_EQ(received.size(), 2U);
  EXPECT_EQ(received[0].Int(0, 0), 1200);
  EXPECT_EQ(received[1].Int(0, 0), 42);
  db.Send(refused);
  expectRefusedAtTheRepeatedKey([&] { db.Receive(); });
  EXPECT_EQ(db.Exec("SELECT COUNT(*) FROM numbers").Int(0, 0), 1200);
}

// The list of changes keeps its last ten minutes: a pruning drops the older changes and records
// the newest it dropped, and a server whose last look came before that one reads the world whole.
TEST_F(PostgresStore, TheListOfChangesKeepsTenMinutesAndAServerBehindItReadsTheWorldWhole) {
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  const Session ann = first.AuthenticateCustom("pruned-ann", std::string("ann"), true, {});
  first.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":1})")});
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  first.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":2})")});
  postgresql::PgConnection admin(address);
  admin.Exec("UPDATE row_changes SET at = now() - interval '11 minutes'");
  const std::string old(admin.Exec("SELECT MAX(seq)::text FROM row_changes").Text(0, 0));
  // Enough commits for a pruning (one every 512 of a server).
  for (int n = 0; n < 512; ++n) first.AdminWriteStorage(ann.UserId, {Note("b", R"({"n":)" + std::to_string(n) + "}")});
  EXPECT_EQ(admin.Exec("SELECT COUNT(*) FROM row_changes WHERE seq <= $1::bigint", {old}).Int(0, 0), 0);
  EXPECT_GT(admin.Exec("SELECT COUNT(*) FROM row_changes WHERE seq > $1::bigint", {old}).Int(0, 0), 500);
  EXPECT_EQ(admin.Exec("SELECT value FROM settings WHERE name = 'changes_pruned'").Text(0, 0), old);
  LocalServer::Transaction late(second);
  EXPECT_EQ(NoteOf(second, ann.UserId, "a"), R"({"n":2})");
  EXPECT_EQ(NoteOf(second, ann.UserId, "b"), R"({"n":511})");
  late.Commit();
}

// A statement prepared on a connection runs prepared from then on, and again once the connection
// was lost and made again (the server's new session has nothing prepared); the session's settings
// hold on the new one too, before its first statement.
TEST_F(PostgresStore, APreparedStatementAndTheSessionsSettingsHoldOnAConnectionMadeAgain) {
  postgresql::PgConnection db(address);
  db.SetSession({"SET client_min_messages TO warning", "SET jit TO off"});
  const postgresql::PgStatement next{"SELECT $1::integer + 1", {"41"}, true};
  const postgresql::PgStatement settings{
      "SELECT current_setting('client_min_messages') || ' ' || current_setting('jit')", {}, true};
  const std::vector<postgresql::PgResult> twice = db.ExecAll({next, next, settings});
  EXPECT_EQ(twice[0].Int(0, 0), 42);
  EXPECT_EQ(twice[1].Int(0, 0), 42);
  EXPECT_EQ(twice[2].Text(0, 0), "warning off");
  for (const bool batch : {true, false}) {
    SCOPED_TRACE(batch ? "the first statement sent together" : "the first statement alone");
    const std::string pid(db.Exec("SELECT pg_backend_pid()::text").Text(0, 0));
    postgresql::PgConnection admin(address);
    admin.Exec("SELECT pg_terminate_backend($1::integer)", {pid});
    EXPECT_THROW(db.ExecAll({next}), postgresql::PgError);
    db.ReconnectIfLost();
    if (batch) {
      EXPECT_EQ(db.ExecAll({settings}).front().Text(0, 0), "warning off");
    } else {
      EXPECT_EQ(db.Exec(settings.sql).Text(0, 0), "warning off");
    }
    EXPECT_EQ(db.ExecAll({next}).front().Int(0, 0), 42);
  }
}

// The database cuts every session of the store's (a restart, an operator): a commit that cannot be
// written is refused, not taken for done, a look that cannot be read leaves the server with what it
// holds, and the servers then make their sessions again and read and write as before.
TEST_F(PostgresStore, AServerWhoseSessionsWereCutReadsAndWritesAgain) {
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  const Session ann = first.AuthenticateCustom("cut-ann", std::string("ann"), true, {});
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  first.AdminWriteStorage(ann.UserId, {Note("a", R"({"n":1})")});
  postgresql::PgConnection admin(address);
  admin.Exec(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database()"
      " AND pid <> pg_backend_pid()");
  // Each server's next read and write go on or are refused whole; within a few tries they work.
  const auto written = [&](LocalServer& server, const std::string& value) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      try {
        server.AdminWriteStorage(ann.UserId, {Note("a", value)});
        return true;
      } catch (const ApiResponseException&) {
        EXPECT_NE(NoteOf(server, ann.UserId, "a"), value) << "a refused write was kept";
      }
    }
    return false;
  };
  const auto reads = [&](LocalServer& server, const std::string& value, LocalServer::Turn turn) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      LocalServer::Transaction reading(server, turn);
      const std::string read = NoteOf(server, ann.UserId, "a");
      reading.Commit();
      if (read == value) return true;
    }
    return false;
  };
  ASSERT_TRUE(written(first, R"({"n":2})"));
  EXPECT_TRUE(reads(second, R"({"n":2})", LocalServer::Turn::Own));
  ASSERT_TRUE(written(second, R"({"n":3})"));
  EXPECT_TRUE(reads(first, R"({"n":3})", LocalServer::Turn::Shared));
}

// Two servers started at once on an empty database: one writes the world, the other reads it.
// A stored text past the server's threshold is compressed with lz4 where the server has it (its
// default otherwise), and read back whole by another server.
TEST_F(PostgresStore, ALongStoredTextIsCompressedWithLz4WhereTheServerHasIt) {
  LocalServer first;
  ASSERT_EQ(postgresql::OpenPostgresStore(first, address), LocalServer::StoreStart::Created);
  const Session ann = first.AuthenticateCustom("long-ann", std::string("ann"), true, {});
  LocalServer second;
  ASSERT_EQ(postgresql::OpenPostgresStore(second, address), LocalServer::StoreStart::Loaded);
  std::string text;
  for (int at = 0; text.size() < 6000; ++at) text += "line " + std::to_string(at) + " of a long note; ";
  const std::string value = R"({"text":")" + text + R"("})";
  first.AdminWriteStorage(ann.UserId, {Note("long", value)});
  postgresql::PgConnection admin(address);
  const postgresql::PgResult has = admin.Exec(
      "SELECT COALESCE(bool_or(v = 'lz4'), false)::text FROM pg_settings, unnest(enumvals) v"
      " WHERE name = 'default_toast_compression'");
  const postgresql::PgResult held = admin.Exec(
      "SELECT COALESCE(pg_column_compression(body), 'none') FROM storage WHERE collection = 'notes' AND key = 'long'");
  ASSERT_EQ(held.Rows(), 1);
  if (has.Text(0, 0) == "true") {
    EXPECT_EQ(held.Text(0, 0), "lz4");
  } else {
    EXPECT_NE(held.Text(0, 0), "none");
  }
  LocalServer::Transaction reading(second);
  EXPECT_EQ(NoteOf(second, ann.UserId, "long"), value);
  reading.Commit();
}

TEST_F(PostgresStore, TwoFirstStartsOnOneEmptyDatabaseWriteOneWorld) {
  LocalServer one;
  LocalServer two;
  LocalServer::StoreStart started[2];
  std::thread other([&] { started[1] = postgresql::OpenPostgresStore(two, address); });
  started[0] = postgresql::OpenPostgresStore(one, address);
  other.join();
  const std::multiset<LocalServer::StoreStart> starts{started[0], started[1]};
  EXPECT_EQ(starts, (std::multiset<LocalServer::StoreStart>{LocalServer::StoreStart::Created,
                                                            LocalServer::StoreStart::Loaded}));
  // Both sign with the key of the one world.
  const Session made = one.AuthenticateCustom("first-start", std::string("first"), true, {});
  EXPECT_NO_THROW(two.GetAccount(made));
}

// What a world writes at its start, as it writes its master data: the object made when the
// server lacks it or holds it otherwise (over none: a server that did not read one refuses it).
constexpr const char* kItems = R"({"items":["lamp","bench"]})";
void SeedItems(LocalServer& server) {
  const std::vector<StorageObject> held = server.AdminReadStorage({{"master", "items", "", ""}});
  if (held.empty() || held[0].Value != kItems) {
    server.AdminWriteStorage("", {StorageObjectWrite{"master", "items", kItems, "", 2, 0}});
  }
}

// Two servers started at once on an empty database, each writing its start-up objects after the
// world is read or written: the second waits for the first one's, reads them and writes none
// again, so that its start is not refused. The order that lost is driven: the second's look
// before the first one's seeding, its write after it.
TEST_F(PostgresStore, ASecondStartReadsWhatTheFirstWroteAtItsStartAndWritesItOnce) {
  LocalServerSettings holding;
  holding.holdStoreStart = true;
  LocalServer one(holding);
  ASSERT_EQ(postgresql::OpenPostgresStore(one, address), LocalServer::StoreStart::Created);
  LocalServer two(holding);
  std::atomic<bool> looked{false};
  std::promise<void> seeded;
  std::string refused;
  std::thread second([&, proceed = seeded.get_future()] {
    try {
      postgresql::OpenPostgresStore(two, address);
      LocalServer::Transaction seeding(two);
      looked = true;
      proceed.wait();
      SeedItems(two);
      seeding.Commit();
      two.StartWritten();
    } catch (const std::exception& e) {
      refused = e.what();
    }
  });
  // The first seeds once the second has looked at the store, or waits at its start for this one.
  lv::services::gameserver::postgresql::PgConnection watch(address);
  while (!looked && watch.Exec("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 7350114"
                               " AND NOT granted")
                            .Int(0, 0) == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  {
    LocalServer::Transaction seeding(one);
    SeedItems(one);
    seeding.Commit();
  }
  const std::string version = one.AdminReadStorage({{"master", "items", "", ""}}).at(0).Version;
  seeded.set_value();
  one.StartWritten();
  second.join();
  EXPECT_EQ(refused, "");
  const std::vector<StorageObject> there = two.AdminReadStorage({{"master", "items", "", ""}});
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].Value, kItems);
  EXPECT_EQ(there[0].Version, version);
}

// Notifications kept by two servers for one player take places of one order: none is written
// over another's, and a server started later lists them all.
TEST_F(PostgresStore, WhatTwoServersKeepTakesPlacesOfOneOrder) {
  LocalServer first;
  postgresql::OpenPostgresStore(first, address);
  const Session ann = first.AuthenticateCustom("kept-ann", std::string("ann"), true, {});
  LocalServer second;
  postgresql::OpenPostgresStore(second, address);
  std::set<std::string> sent;
  for (int n = 0; n < 3; ++n) {
    sent.insert(first.SendNotification(ann.UserId, "from the first", "{}", 1, "", true));
    sent.insert(second.SendNotification(ann.UserId, "from the second", "{}", 1, "", true));
  }
  LocalServer later;
  postgresql::OpenPostgresStore(later, address);
  const Session annLater = later.AuthenticateCustom("kept-ann", std::nullopt, false, {});
  std::set<std::string> listed;
  for (const IApiNotification& n : later.ListNotifications(annLater, 100, "").Notifications) listed.insert(n.Id);
  EXPECT_EQ(listed, sent);
}

// Records reached at one score are placed by who reached it first whichever server wrote them: a
// server whose own count is behind another's, and one started after them, place theirs after the
// ones already committed, and every server lists one order.
TEST_F(PostgresStore, RecordsAtOneScoreArePlacedInTheOrderTheyWereReachedOnEveryServer) {
  LocalServer first;
  postgresql::OpenPostgresStore(first, address);
  std::vector<Session> players;
  for (const char* name : {"ann", "bob", "eve", "kim", "lou"}) {
    players.push_back(first.AuthenticateCustom(std::string("tied-") + name, std::string(name), true, {}));
  }
  ASSERT_TRUE(first.CreateLeaderboard("tied-board"));
  LocalServer second;
  postgresql::OpenPostgresStore(second, address);
  // The first server hands out numbers the second has not: two records below, then ann's at 5.
  first.AdminWriteLeaderboardRecord("tied-board", players[3].UserId, 1, 0, "{}");
  first.AdminWriteLeaderboardRecord("tied-board", players[4].UserId, 2, 0, "{}");
  first.AdminWriteLeaderboardRecord("tied-board", players[0].UserId, 5, 0, "{}");
  second.AdminWriteLeaderboardRecord("tied-board", players[1].UserId, 5, 0, "{}");
  LocalServer later;
  postgresql::OpenPostgresStore(later, address);
  later.AdminWriteLeaderboardRecord("tied-board", players[2].UserId, 5, 0, "{}");
  const std::vector<std::string> reached{players[0].UserId, players[1].UserId, players[2].UserId};
  for (LocalServer* server : {&first, &second, &later}) {
    const Session viewer = server->AuthenticateCustom("tied-ann", std::nullopt, false, {});
    std::vector<std::string> atFive;
    for (const LeaderboardRecord& record : server->ListLeaderboardRecords(viewer, "tied-board", {}, 10, "").Records) {
      if (record.Score == 5) atFive.push_back(record.OwnerId);
    }
    EXPECT_EQ(atFive, reached);
  }
}

// Two servers on one database draw from one sequence, each number once, in order; a server on an
// SQLite file has no shared sequence, and neither does a name the store does not keep.
TEST_F(PostgresStore, TheGachaPullsAreOneSequenceForEveryServerOnTheStore) {
  LocalServer first;
  postgresql::OpenPostgresStore(first, address);
  LocalServer second;
  postgresql::OpenPostgresStore(second, address);
  std::vector<std::uint64_t> drawn;
  for (int n = 0; n < 3; ++n) {
    drawn.push_back(first.NextInSequence("gacha_pulls").value_or(0));
    drawn.push_back(second.NextInSequence("gacha_pulls").value_or(0));
  }
  EXPECT_EQ(drawn, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(first.NextInSequence("accounts"), std::nullopt);
  LocalServer inMemory;
  EXPECT_EQ(inMemory.NextInSequence("gacha_pulls"), std::nullopt);
}

// What the store says of its database names the address without its password, however the
// address gives it; one that does not read is not repeated.
TEST(PostgresAddress, IsShownWithoutItsPassword) {
  struct Case {
    const char* address;
    const char* shown;
  };
  const Case cases[] = {
      {"postgresql://world:s3cret@db.example:5433/lumaville", "postgresql://world@db.example:5433/lumaville"},
      {"postgres://world:s3cret@db.example/lumaville?sslmode=require", "postgresql://world@db.example/lumaville"},
      {"postgresql://world@/lumaville?host=/run/postgresql&password=s3cret",
       "postgresql://world@/lumaville?host=/run/postgresql"},
      {"host=db.example port=5433 user=world password=s3cret dbname=lumaville",
       "postgresql://world@db.example:5433/lumaville"},
      {"postgresql://world:s3cret@[::1", "postgresql://(an address that does not read)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(postgresql::PgAddressForLog(c.address), c.shown);
  }
}

TEST_F(PostgresStore, AServerThatCannotBeReachedIsNamedWithoutThePassword) {
  LocalServer server;
  try {
    postgresql::OpenPostgresStore(server, "postgresql://world:s3cret@/lumaville?host=/nonexistent-folder&port=1");
    ADD_FAILURE() << "a store on no server opened";
  } catch (const StateFileError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("store postgresql://world@/lumaville?host=/nonexistent-folder"), std::string::npos) << what;
    EXPECT_EQ(what.find("s3cret"), std::string::npos) << what;
  }
}

}  // namespace
