// LocalServer's store: sessions and records come back from it in a new server, a request that
// fails takes back what it changed (in memory and in the store), the file is the owner's alone, and
// a damaged row is refused by the file's name and the row's.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/gameserver/errors.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/records.hpp"

namespace {

using namespace lv::services::gameserver;

class LocalServerStore : public ::testing::Test {
 protected:
  LocalServerStore() {
    dir = std::filesystem::temp_directory_path() /
          ("lv_store_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "server.db";
  }
  ~LocalServerStore() override { std::filesystem::remove_all(dir); }
  // A store made afresh with one account and its row notes/a; the account's id.
  std::string FreshStoreWithANote(const std::string& customId, const std::optional<std::string>& username) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    LocalServer server;
    server.OpenStore(file);
    const Session session = server.AuthenticateCustom(customId, username, true, {});
    server.WriteStorageObjects(session, {StorageObjectWrite{"notes", "a", R"({"n":1})", "", 1, 1}});
    return session.UserId;
  }
  std::filesystem::path dir, file;
};

TEST_F(LocalServerStore, ARequestIsKeptWhenItAnswersAndAFailedOneLeavesNothing) {
  Session session;
  {
    LocalServer server;
    EXPECT_EQ(server.OpenStore(file), LocalServer::StoreStart::Created);
    session = server.AuthenticateCustom("store-user-1", std::string("storeuser"), true, {});
    server.WriteStorageObjects(session, {StorageObjectWrite{"notes", "a", R"({"n":1})", "", 1, 1}});
    // The second write of a batch is refused: the batch changes nothing.
    EXPECT_ANY_THROW(server.WriteStorageObjects(
        session, {StorageObjectWrite{"notes", "b", R"({"n":2})", "", 1, 1}, StorageObjectWrite{"notes", "c", "[]", "", 1, 1}}));
    // A transaction of the server side that ends without a commit takes its changes back.
    {
      LocalServer::Transaction transaction(server);
      server.AdminSetWallet(session.UserId, R"({"coins":100})");
      server.AdminWriteStorage(session.UserId, {StorageObjectWrite{"notes", "d", R"({"n":4})", "", 1, 1}});
    }
    EXPECT_EQ(server.AdminGetAccount(session.UserId)->Wallet, "{}");
    EXPECT_TRUE(server.AdminReadStorage({{"notes", "d", session.UserId, ""}}).empty());
  }
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the store holds the token key";

  LocalServer next;
  EXPECT_EQ(next.OpenStore(file), LocalServer::StoreStart::Loaded);
  EXPECT_EQ(next.GetAccount(session).User.Username, "storeuser") << "the session is still valid";
  const auto notes = next.AdminListStorage("notes", session.UserId, 100, "").Objects;
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Key, "a");
  EXPECT_EQ(next.AdminGetAccount(session.UserId)->Wallet, "{}");
}

TEST_F(LocalServerStore, ADamagedRowIsRefusedByTheFilesAndTheRowsName) {
  {
    LocalServer server;
    server.OpenStore(file);
    const Session session = server.AuthenticateCustom("store-user-2", std::nullopt, true, {});
    server.WriteStorageObjects(session, {StorageObjectWrite{"notes", "a", R"({"n":1})", "", 1, 1}});
  }
  {
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    db.exec("UPDATE storage SET body = '{\"collection\": ' WHERE key = 'a'");
  }
  LocalServer server;
  try {
    server.OpenStore(file);
    ADD_FAILURE() << "a damaged store was taken";
  } catch (const StateFileError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find("storage notes/a/"), std::string::npos) << message;
  }
}

// Each damage of a store's rows is refused with the file's name and what is wrong, the row or the
// record's member by its place; of two damages, a row that does not read is told before a record
// that reads wrong, and of two such records the first in the state's order.
TEST_F(LocalServerStore, EachDamageOfARowIsToldByItsRowOrMember) {
  struct Edit {
    const char* table;
    const char* from;
    const char* to;
  };
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::vector<const char*> statements;
    // What follows "store <file>: "; "<user>" stands for the account's id.
    std::string message;
  };
  const Case cases[] = {
      {"a body that is not JSON", {{"storage", R"("collection":"notes")", R"("collection":)"}}, {},
       "the row storage notes/a/<user> is not a JSON object"},
      {"a body that is not an object", {}, {"UPDATE accounts SET body = '[1]'"},
       "the row accounts <user> is not a JSON object"},
      {"a stored value that is not an object's text", {{"storage", R"("value":"{\"n\":1}")", R"("value":"[1]")"}}, {},
       "invalid state file: state.storage[0].value is not a JSON object text"},
      {"a member missing", {{"storage", R"("version":)", R"("versio":)"}}, {},
       "invalid state file: state.storage[0].version is missing"},
      {"an empty user name", {{"accounts", R"("username":"storeuser5")", R"("username":"")"}}, {},
       "invalid state file: state.accounts[0].username is empty"},
      {"a wallet that is not an object's text", {{"accounts", R"("wallet":"{}")", R"("wallet":"{")"}}, {},
       "invalid state file: state.accounts[0].wallet is not a JSON object text"},
      {"a friend naming no account", {},
       {"INSERT INTO friends (user_id, other_id, body) VALUES ('x', 'y', "
        "'{\"user_id\":\"x\",\"other_id\":\"y\",\"state\":0,\"update_time\":0,\"seq\":1}')"},
       "invalid state file: state.friends[0].user_id names no account"},
      {"a leaderboard record naming no leaderboard", {},
       {"INSERT INTO leaderboard_records (board_id, owner_id, body) VALUES ('nope', 'owner', '{}')"},
       "the row leaderboard_records nope/owner names no leaderboard"},
      {"a sequence that is not a count", {}, {"UPDATE settings SET value = 'many' WHERE name = 'seq'"},
       "the setting seq is not a count"},
      {"a key that is not hexadecimal", {}, {"UPDATE settings SET value = 'zz' WHERE name = 'secret'"},
       "invalid state file: state.secret is not a key"},
      {"a record that reads wrong and a later body that is not JSON",
       {{"accounts", R"("username":"storeuser5")", R"("username":"")"},
        {"storage", R"("collection":"notes")", R"("collection":)"}},
       {}, "the row storage notes/a/<user> is not a JSON object"},
      {"two records that read wrong",
       {{"storage", R"("version":)", R"("versio":)"}, {"accounts", R"("username":"storeuser5")", R"("username":"")"}},
       {}, "invalid state file: state.accounts[0].username is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string user = FreshStoreWithANote("store-user-5", std::string("storeuser5"));
    {
      SQLite::Database db(file, SQLite::OPEN_READWRITE);
      for (const Edit& edit : c.edits) {
        std::string body = db.execAndGet(std::string("SELECT body FROM ") + edit.table).getString();
        const std::size_t at = body.find(edit.from);
        ASSERT_NE(at, std::string::npos) << body;
        body.replace(at, std::string(edit.from).size(), edit.to);
        SQLite::Statement update(db, std::string("UPDATE ") + edit.table + " SET body = ?1");
        update.bind(1, body);
        update.exec();
      }
      for (const char* statement : c.statements) db.exec(statement);
    }
    std::string expected = "store " + file.string() + ": " + c.message;
    if (const std::size_t at = expected.find("<user>"); at != std::string::npos) expected.replace(at, 6, user);
    LocalServer server;
    try {
      server.OpenStore(file);
      ADD_FAILURE() << "a damaged store was taken";
    } catch (const StateFileError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
}

// A row's body is read as the state file's parser reads it, whatever its form: the escapes of
// every kind, text outside ASCII, spaces, members in another order or given twice, numbers at and
// past the edge of 64 bits, and what is not JSON at all.
TEST_F(LocalServerStore, ARowsBodyIsReadAsTheParserReadsItWhateverItsForm) {
  const std::string head = R"({"collection":"notes","key":"a","user_id":"<user>",)";
  const std::string tail = R"(,"read":1,"write":1,"update_time":6})";
  const std::string usual = R"("value":"{\"n\":1}","version":"v","create_time":5)";
  struct Case {
    const char* name;
    std::string body;
    // What follows "store <file>: ", or empty when the body reads.
    std::string fault;
    std::string value, version;
    std::int64_t createTime = 5;
  };
  const std::string notJson = "the row storage notes/a/<user> is not a JSON object";
  const Case cases[] = {
      {"as the store writes it", head + usual + tail, "", R"({"n":1})", "v"},
      {"the escapes of every kind",
       head + R"("value":"{\n\t\"t\":\r\"a\\\/b\\\"c\\\\\"}","version":"v\b\f\/\"\\","create_time":5)" + tail, "",
       "{\n\t\"t\":\r\"a\\/b\\\"c\\\\\"}", "v\b\f/\"\\"},
      {"escapes of code points and text outside ASCII",
       head + R"("value":"{\"t\":\"\u00e9 \u0041\"}","version":"\u00e9 )" "\xc3\xa9" R"(","create_time":5)" + tail, "",
       "{\"t\":\"\xc3\xa9 A\"}", "\xc3\xa9 \xc3\xa9"},
      {"spaces around the members", "  { \"collection\" : \"notes\", \"key\":\"a\" ,\"user_id\":\"<user>\",\n" + usual + tail + " \n",
       "", R"({"n":1})", "v"},
      {"members in another order", R"({"create_time":5,"version":"v","value":"{}","read":1,"write":1,)"
                                   R"("update_time":6,"user_id":"<user>","key":"a","collection":"notes"})",
       "", "{}", "v"},
      {"a member given twice", head + usual + R"(,"version":"w")" + tail, "", R"({"n":1})", "w"},
      {"a member the record does not have", head + usual + R"(,"extra":[1,{"x":null}],"flag":true,"none":null)" + tail,
       "", R"({"n":1})", "v"},
      {"a number of 19 digits", head + R"("value":"{}","version":"v","create_time":1234567890123456789)" + tail, "",
       "{}", "v", 1234567890123456789},
      {"the largest number", head + R"("value":"{}","version":"v","create_time":9223372036854775807)" + tail, "", "{}",
       "v", INT64_MAX},
      {"a negative number", head + R"("value":"{}","version":"v","create_time":-5)" + tail, "", "{}", "v", -5},
      {"a number past 64 bits", head + R"("value":"{}","version":"v","create_time":12345678901234567890)" + tail,
       "invalid state file: state.storage[0].create_time is not a 64-bit integer"},
      {"minus zero", head + R"("value":"{}","version":"v","create_time":-0)" + tail, "", "{}", "v", 0},
      {"a fraction", head + R"("value":"{}","version":"v","create_time":5.0)" + tail,
       "invalid state file: state.storage[0].create_time is not a 64-bit integer"},
      {"a leading zero", head + R"("value":"{}","version":"v","create_time":05)" + tail, notJson},
      {"true for a number", head + R"("value":"{}","version":"v","create_time":true)" + tail,
       "invalid state file: state.storage[0].create_time is not a 64-bit integer"},
      {"null for a text", head + R"("value":"{}","version":null,"create_time":5)" + tail,
       "invalid state file: state.storage[0].version is not a text"},
      {"a control character in a text", head + "\"value\":\"{}\",\"version\":\"v\tw\",\"create_time\":5" + tail, notJson},
      {"an unknown escape", head + R"("value":"{}","version":"v\x","create_time":5)" + tail, notJson},
      {"a byte that is not UTF-8", head + "\"value\":\"{}\",\"version\":\"v\xff\",\"create_time\":5" + tail, notJson},
      {"text after the object", head + usual + tail + "x", notJson},
      {"cut short", head + R"("value":"{}","version":"v)", notJson},
      {"an empty object", "{}", "invalid state file: state.storage[0].collection is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string user = FreshStoreWithANote("store-user-6", std::nullopt);
    const auto withUser = [&](std::string text) {
      for (std::size_t at; (at = text.find("<user>")) != std::string::npos;) text.replace(at, 6, user);
      return text;
    };
    {
      SQLite::Database db(file, SQLite::OPEN_READWRITE);
      SQLite::Statement update(db, "UPDATE storage SET body = ?1");
      update.bind(1, withUser(c.body));
      update.exec();
    }
    LocalServer server;
    try {
      server.OpenStore(file);
      EXPECT_EQ(c.fault, "") << "the body was read";
      const std::vector<StorageObject> read = server.AdminReadStorage({{"notes", "a", user, ""}});
      ASSERT_EQ(read.size(), 1u);
      EXPECT_EQ(read[0].Value, c.value);
      EXPECT_EQ(read[0].Version, c.version);
      EXPECT_EQ(read[0].CreateTime, ToIsoTime(c.createTime));
    } catch (const StateFileError& e) {
      EXPECT_EQ(std::string(e.what()), "store " + file.string() + ": " + withUser(c.fault));
    }
  }
}

// A commit writes the rows whose value it changed and no other: a row written as it was, or changed
// and put back within one transaction, adds nothing to the store's log, while a change does and
// comes back from the store.
TEST_F(LocalServerStore, ACommitWritesOnlyTheRowsWhoseValueItChanged) {
  const std::filesystem::path log = file.string() + "-wal";
  std::string userId;
  {
    LocalServer server;
    server.SetClock([] { return std::int64_t{1'700'000'000}; });
    server.OpenStore(file);
    userId = server.AuthenticateCustom("store-user-3", std::nullopt, true, {}).UserId;
    server.AdminSetWallet(userId, R"({"coins":5})");
    struct Case {
      const char* name;
      std::function<void()> change;
      bool written;
    };
    const Case cases[] = {
        {"the wallet set to what it holds", [&] { server.AdminSetWallet(userId, R"({"coins":5})"); }, false},
        {"a change put back in the same transaction",
         [&] {
           LocalServer::Transaction transaction(server);
           server.AdminSetWallet(userId, R"({"coins":100})");
           server.AdminSetWallet(userId, R"({"coins":5})");
           transaction.Commit();
         },
         false},
        {"a transaction that changes nothing", [&] { LocalServer::Transaction(server).Commit(); }, false},
        {"the wallet changed", [&] { server.AdminSetWallet(userId, R"({"coins":6})"); }, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const auto before = std::filesystem::file_size(log);
      c.change();
      EXPECT_EQ(std::filesystem::file_size(log) > before, c.written);
    }
  }
  LocalServer next;
  next.OpenStore(file);
  EXPECT_EQ(next.AdminGetAccount(userId)->Wallet, R"({"coins":6})");
}

// A close that leaves every commit in the file records the file's stamp, and the next open takes
// that file as it was checked; a write to the file after the close (a page of an index no read of
// the state touches, the size kept) leaves another stamp, so the open checks the file again and
// refuses it by name.
TEST_F(LocalServerStore, AStoreWrittenAfterItsCloseIsCheckedAgainAndItsDamageFound) {
  const std::filesystem::path record = file.string() + "-checked";
  std::string userId;
  {
    LocalServer server;
    server.OpenStore(file);
    userId = server.AuthenticateCustom("store-user-4", std::nullopt, true, {}).UserId;
    for (int i = 0; i < 200; ++i) {
      server.AdminWriteStorage(userId, {StorageObjectWrite{"notes", "n" + std::to_string(i), R"({"n":1})", "", 1, 1}});
    }
  }
  ASSERT_TRUE(std::filesystem::exists(record));
  struct stat closed {};
  ASSERT_EQ(::stat(file.c_str(), &closed), 0);
  // The file system's clock moves on, so that a change of the file at the open would show.
  ::usleep(20'000);
  {
    LocalServer server;
    EXPECT_EQ(server.OpenStore(file), LocalServer::StoreStart::Loaded);
    EXPECT_FALSE(std::filesystem::exists(record)) << "an open store has no record until it closes";
    struct stat opened {};
    ASSERT_EQ(::stat(file.c_str(), &opened), 0);
    EXPECT_TRUE(opened.st_ctim.tv_sec == closed.st_ctim.tv_sec && opened.st_ctim.tv_nsec == closed.st_ctim.tv_nsec &&
                opened.st_mtim.tv_sec == closed.st_mtim.tv_sec && opened.st_mtim.tv_nsec == closed.st_mtim.tv_nsec)
        << "the open leaves the stamp the close recorded as it was";
    EXPECT_EQ(server.AdminListStorage("notes", userId, 100, "").Objects.size(), 100u);
  }
  ASSERT_TRUE(std::filesystem::exists(record));
  std::int64_t indexPage = 0;
  std::int64_t pageSize = 0;
  {
    SQLite::Database db(file, SQLite::OPEN_READONLY);
    indexPage = db.execAndGet("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_storage_1'").getInt64();
    pageSize = db.execAndGet("PRAGMA page_size").getInt64();
  }
  ASSERT_GT(indexPage, 1);
  const auto size = std::filesystem::file_size(file);
  {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp((indexPage - 1) * pageSize);
    const std::string garbage(64, '\xA5');
    out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  ASSERT_EQ(std::filesystem::file_size(file), size);
  LocalServer server;
  try {
    server.OpenStore(file);
    ADD_FAILURE() << "a damaged store was taken";
  } catch (const StateFileError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find("damaged"), std::string::npos) << message;
  }
}

// A store others may read (a file copied in, an umask of an older run) is made the owner's alone
// at its open, with its log.
TEST_F(LocalServerStore, AStoreOthersCanReadIsTheOwnersAloneOnceOpened) {
  {
    LocalServer first;
    first.OpenStore(file);
  }
  const std::filesystem::path log = file.string() + "-wal";
  ASSERT_TRUE(std::filesystem::exists(log));
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(log.c_str(), 0644), 0);
  LocalServer server;
  EXPECT_EQ(server.OpenStore(file), LocalServer::StoreStart::Loaded);
  for (const std::filesystem::path& path : {file, log}) {
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
  }
}

}  // namespace
