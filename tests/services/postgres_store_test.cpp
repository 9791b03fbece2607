// The PostgreSQL store shared by several servers (as world processes share it): a write over a row
// another server changed since it read it (a storage object's version, an account's wallet) is
// refused with nothing kept, rows the others did not touch are written, the gacha's pulls are one
// sequence for all of them, and the database's password is never in what the store says.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/gameserver/errors.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/postgresql/pg_connection.hpp"
#include "services/gameserver/postgresql/postgres_store.hpp"
#include "services/gameserver/records.hpp"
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string database = postgres->NewDatabase();
    std::string userId;
    LocalServer first;
    ASSERT_EQ(postgresql::OpenPostgresStore(first, database), LocalServer::StoreStart::Created);
    userId = first.AuthenticateCustom("shared-user", std::string("shared"), true, {}).UserId;
    first.AdminWriteStorage(userId, {Note("a", R"({"n":1})")});
    first.AdminSetWallet(userId, R"({"coins":1})");
    LocalServer second;
    ASSERT_EQ(postgresql::OpenPostgresStore(second, database), LocalServer::StoreStart::Loaded);
    c.first(first, userId);
    if (c.refused) {
      try {
        c.second(second, userId);
        ADD_FAILURE() << "the second server's write was taken";
      } catch (const ApiResponseException& e) {
        EXPECT_EQ(e.GrpcStatusCode(), static_cast<int>(*c.refused)) << e.what();
        if (*c.refused == GrpcCode::FailedPrecondition) {
          EXPECT_EQ(e.Message(), "Storage write rejected - version check failed.");
        }
      }
    } else {
      c.second(second, userId);
    }
    // A server started now reads what was committed; the refused server takes further writes.
    LocalServer reader;
    ASSERT_EQ(postgresql::OpenPostgresStore(reader, database), LocalServer::StoreStart::Loaded);
    c.kept(reader, userId);
    second.AdminWriteStorage(userId, {Note("later", R"({"n":9})")});
    LocalServer after;
    postgresql::OpenPostgresStore(after, database);
    EXPECT_EQ(NoteOf(after, userId, "later"), R"({"n":9})");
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
