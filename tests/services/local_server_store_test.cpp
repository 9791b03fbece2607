// LocalServer's store: sessions, records, the chat history and the notifications kept come back
// from it in a new server, a request that fails takes back what it changed (in memory and in the
// store), the file is the owner's alone, a damaged row is refused by the file's name and the row's,
// an empty store where a world was is refused, commits a damaged log lost are told by their number,
// the log stays within its size while the commits go on, and a full disk refuses a change by name
// while the server goes on.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <boost/json/serialize.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/gameserver/errors.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_core.hpp"
#include "services/gameserver/local_server_store.hpp"
#include "services/gameserver/postgresql/postgres_store.hpp"
#include "services/gameserver/records.hpp"
#include "support/full_disk.hpp"
#include "support/notification_sink.hpp"
#include "support/postgres_server.hpp"

namespace {

using namespace lv::services::gameserver;

// A channel's history as a player lists it, newest first, two to a page, each message's every
// field in one line.
std::vector<std::string> HistoryOf(LocalServer& server, const Session& session, const std::string& channelId) {
  std::vector<std::string> seen;
  std::string cursor;
  do {
    const IApiChannelMessageList page = server.ListChannelMessages(session, channelId, 2, false, cursor);
    for (const IApiChannelMessage& m : page.Messages) {
      seen.push_back(m.ChannelId + " " + m.MessageId + " " + std::to_string(m.Code) + " " + m.SenderId + " " + m.Username +
                     " " + m.Content + " " + m.CreateTime + " " + m.UpdateTime + " " + std::to_string(m.Persistent) + " " +
                     m.RoomName + " " + m.GroupId + " " + m.UserIdOne + " " + m.UserIdTwo);
    }
    cursor = page.NextCursor;
  } while (!cursor.empty());
  return seen;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A player's notifications as listed, one to a page.
std::vector<std::string> NotificationsOf(LocalServer& server, const Session& session) {
  std::vector<std::string> seen;
  std::string cursor;
  do {
    const IApiNotificationList page = server.ListNotifications(session, 1, cursor);
    for (const IApiNotification& n : page.Notifications) {
      seen.push_back(n.Id + " " + n.Subject + " " + n.Content + " " + std::to_string(n.Code) + " " + n.SenderId + " " +
                     n.CreateTime + " " + std::to_string(n.Persistent));
    }
    cursor = page.CacheableCursor;
  } while (!cursor.empty());
  return seen;
}

// A child process opens the store, makes an account and gives it the display names 1 to `count`,
// one commit each, and ends without closing the store, as a kill leaves it: the log holds the
// commits. The account's id.
std::string CommitAndDie(const std::filesystem::path& file, int count) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    try {
      LocalServer server;
      server.OpenStore(file);
      const Session session = server.AuthenticateCustom("log-user", std::nullopt, true, {});
      for (int n = 1; n <= count; ++n) server.UpdateAccount(session, AccountUpdate{.DisplayName = std::to_string(n)});
      if (::write(fds[1], session.UserId.data(), session.UserId.size()) < 0) ::_exit(3);
      // Ends with the server open.
      ::_exit(0);
    } catch (...) {
      ::_exit(2);
    }
  }
  ::close(fds[1]);
  std::string userId(64, '\0');
  const ssize_t n = ::read(fds[0], userId.data(), userId.size());
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  userId.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return userId;
}

class LocalServerStore : public ::testing::Test {
 protected:
  LocalServerStore() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir = std::filesystem::temp_directory_path() / ("lv_store_" + std::to_string(::getpid()) + "_" + name);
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

// The cases every store answers alike, run on an SQLite file and on a PostgreSQL database of the
// test's own server (skipped, saying why, on a machine without PostgreSQL's programs).
class LocalServerStores : public LocalServerStore, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() != "postgresql") return;
    std::string whyNot;
    lv::test::PostgresServer* server = lv::test::PostgresServer::Shared(whyNot);
    if (!server) GTEST_SKIP() << whyNot;
    address = server->NewDatabase();
  }
  LocalServer::StoreStart Open(LocalServer& server) {
    return InFile() ? server.OpenStore(file) : postgresql::OpenPostgresStore(server, address);
  }
  bool InFile() const { return GetParam() == "sqlite"; }
  std::string address;
};

INSTANTIATE_TEST_SUITE_P(Kinds, LocalServerStores, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_P(LocalServerStores, ARequestIsKeptWhenItAnswersAndAFailedOneLeavesNothing) {
  Session session;
  {
    LocalServer server;
    EXPECT_EQ(Open(server), LocalServer::StoreStart::Created);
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
  if (InFile()) {
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the store holds the token key";
  }

  LocalServer next;
  EXPECT_EQ(Open(next), LocalServer::StoreStart::Loaded);
  EXPECT_EQ(next.GetAccount(session).User.Username, "storeuser") << "the session is still valid";
  const auto notes = next.AdminListStorage("notes", session.UserId, 100, "").Objects;
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Key, "a");
  EXPECT_EQ(next.AdminGetAccount(session.UserId)->Wallet, "{}");
}

// Notifications sent while held reach the listing (in their numbers' order) and the store only
// when the hold ends, through an inner hold to the outer one; a discarded hold's notifications,
// their change taken back, reach nobody and leave nothing in the store.
TEST_P(LocalServerStores, HeldDeliveriesArriveWhenTheHoldEndsAndDiscardedOnesNever) {
  const auto subjects = [](LocalServer& server, const Session& session) {
    std::vector<std::string> seen;
    for (const IApiNotification& n : server.ListNotifications(session, 100, "").Notifications) seen.push_back(n.Subject);
    return seen;
  };
  Session session;
  {
    LocalServer server;
    Open(server);
    session = server.AuthenticateCustom("held-user", std::nullopt, true, {});
    {
      LocalServer::HeldDeliveries outer(server);
      LocalServer::Transaction transaction(server);
      server.SendNotification(session.UserId, "first", "{}", 1, "", true);
      {
        LocalServer::HeldDeliveries inner(server);
        server.SendNotification(session.UserId, "second", "{}", 1, "", true);
      }
      EXPECT_TRUE(subjects(server, session).empty()) << "held until the outer hold ends";
      transaction.Commit();
    }
    // Sent after the held ones were numbered, listed after them.
    server.SendNotification(session.UserId, "third", "{}", 1, "", true);
    EXPECT_EQ(subjects(server, session), (std::vector<std::string>{"first", "second", "third"}));
    {
      LocalServer::HeldDeliveries refused(server);
      LocalServer::Transaction transaction(server);
      server.SendNotification(session.UserId, "taken back", "{}", 1, "", true);
      transaction.Rollback();
      refused.Discard();
    }
    EXPECT_EQ(subjects(server, session).size(), 3u);
  }
  LocalServer next;
  ASSERT_EQ(Open(next), LocalServer::StoreStart::Loaded);
  EXPECT_EQ(subjects(next, session), (std::vector<std::string>{"first", "second", "third"}));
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
      {"a chat message that is not JSON", {},
       {"INSERT INTO channel_messages (seq, channel_id, body) VALUES (4, '2...lobby', '{\"channel_id\":')"},
       "the row channel_messages 4 is not a JSON object"},
      {"a chat message whose content is no object's text", {},
       {"INSERT INTO channel_messages (seq, channel_id, body) VALUES (4, '2...lobby', '{\"channel_id\":\"2...lobby\","
        "\"message_id\":\"m\",\"code\":0,\"sender_id\":\"\",\"username\":\"\",\"content\":\"[1]\"}')"},
       "the row channel_messages 4.content is not a JSON object text"},
      {"a chat message of another channel than its row's", {},
       {"INSERT INTO channel_messages (seq, channel_id, body) VALUES (4, '2...lobby', '{\"channel_id\":\"2...hall\"}')"},
       "the row channel_messages 4.channel_id is not its row's channel"},
      {"a notification with a member missing", {},
       {"INSERT INTO notifications (seq, user_id, body) VALUES (5, 'u', '{\"id\":\"n\",\"subject\":\"s\"}')"},
       "the row notifications 5.content is missing"},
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

// The bodies a commit writes of its objects and accounts are the bytes of their records' JSON, as the
// state's whole write gives them and every store reads them: each text escaped (quotes,
// backslashes, control characters, an escape longer than its text), text outside ASCII kept as it
// is, the numbers at their ends; as the state holds the row now and as an open transaction's journal
// holds it from before.
TEST(LocalServerStoreBodies, AnObjectsAndAnAccountsBodiesAreTheirRecordsJson) {
  const std::string escapes = "\"q\" \\b\\ \x01\x1f\x7f\t\n\r\b\f / \xc3\xa9\xe2\x82\xac \xf0\x9f\x90\x9f";
  const std::string longEscapes(5000, '"');
  struct Case {
    const char* name;
    std::string text;
    std::int64_t time;
  };
  const Case cases[] = {
      {"plain texts", "{\"n\":1}", 5},
      {"empty texts", "", 0},
      {"every kind of escape", escapes, -1},
      {"escapes longer than the room of the text", longEscapes + escapes + longEscapes, INT64_MIN},
      {"the largest time", std::string(70000, 'x'), INT64_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    detail::Data data;
    const detail::StorageKey key{"notes" + c.text, "a" + c.text, "user" + c.text};
    detail::StorageRec object;
    object.value = c.text;
    object.version = "v" + c.text;
    object.read = 2;
    object.write = 0;
    object.createTime = c.time;
    object.updateTime = c.time / 2;
    data.storage.emplace(key, object);
    detail::AccountRec account;
    account.id = "user" + c.text;
    account.username = c.text;
    account.displayName = c.text + "name";
    account.metadata = c.text;
    account.wallet = "{\"currency02\":" + c.text + "}";
    account.customId = c.text;
    account.createTime = c.time;
    account.disableTime = c.time;
    for (const std::vector<std::string>& devices :
         {std::vector<std::string>{}, std::vector<std::string>{c.text}, std::vector<std::string>{"d1", c.text, ""}}) {
      account.deviceIds = devices;
      data.accounts[account.id] = account;
      const detail::RowId objectRow{detail::RowKind::Storage, key.collection, key.key, key.userId};
      const detail::RowId accountRow{detail::RowKind::Account, account.id, {}, {}};
      const detail::RowChanges rows{{objectRow, {}}, {accountRow, {}}};
      const std::string objectJson = boost::json::serialize(detail::StorageJson(key, object));
      const std::string accountJson = boost::json::serialize(detail::AccountJson(account));
      const detail::PreparedCommit now = detail::Store::Prepare(data, rows);
      ASSERT_EQ(now.rows.size(), 2u);
      EXPECT_EQ(now.rows[0].body, accountJson);
      EXPECT_EQ(now.rows[1].body, objectJson);
      // A transaction still open changed both: the commit writes them as they were before it.
      const detail::JournalEntry objectBefore{objectRow, object};
      const detail::JournalEntry accountBefore{accountRow, account};
      data.storage[key].value = std::string("{}");
      data.accounts[account.id].metadata = std::string("{}");
      const detail::PreparedCommit held =
          detail::Store::Prepare(data, rows, {{objectRow, &objectBefore}, {accountRow, &accountBefore}});
      ASSERT_EQ(held.rows.size(), 2u);
      EXPECT_EQ(held.rows[0].body, accountJson);
      EXPECT_EQ(held.rows[1].body, objectJson);
      data.storage[key] = object;
    }
  }
}

// A commit writes the rows whose value it changed and no other: a row written as it was (its update
// time kept, though the clock moved on), or changed and put back within one transaction, adds nothing
// to the store's log, while a change does and comes back from the store.
TEST_F(LocalServerStore, ACommitWritesOnlyTheRowsWhoseValueItChanged) {
  const std::filesystem::path log = file.string() + "-wal";
  std::string userId;
  {
    LocalServer server;
    std::int64_t clock = 1'700'000'000;
    server.SetClock([&clock] { return clock; });
    server.OpenStore(file);
    userId = server.AuthenticateCustom("store-user-3", std::nullopt, true, {}).UserId;
    server.AdminSetWallet(userId, R"({"coins":5})");
    server.AdminSetMetadata(userId, R"({"level":1})");
    StorageObjectWrite document;
    document.Collection = "players";
    document.Key = "info";
    document.Value = R"({"name":"A"})";
    server.AdminWriteStorage(userId, {document});
    server.CreateLeaderboard("levels", LeaderboardSortOrder::Descending, LeaderboardOperator::Set, true);
    server.AdminWriteLeaderboardRecord("levels", userId, 3, 7, R"({"career":"chef"})");
    struct Case {
      const char* name;
      std::function<void()> change;
      bool written;
      bool clockMoves = true;  // the change comes a second after the one before
    };
    const Case cases[] = {
        {"a change put back in the same transaction",
         [&] {
           LocalServer::Transaction transaction(server);
           server.AdminSetWallet(userId, R"({"coins":100})");
           server.AdminSetWallet(userId, R"({"coins":5})");
           transaction.Commit();
         },
         false, false},  // in the second the wallet was written in
        {"the wallet set to what it holds", [&] { server.AdminSetWallet(userId, R"({"coins":5})"); }, false},
        {"the metadata set to what it holds", [&] { server.AdminSetMetadata(userId, R"({"level":1})"); }, false},
        {"a document written as it stands", [&] { server.AdminWriteStorage(userId, {document}); }, false},
        {"a board's record set to what it holds",
         [&] { server.AdminWriteLeaderboardRecord("levels", userId, 3, 7, R"({"career":"chef"})"); }, false},
        {"a board's record set to another score",
         [&] { server.AdminWriteLeaderboardRecord("levels", userId, 4, 7, R"({"career":"chef"})"); }, true},
        {"a transaction that changes nothing", [&] { LocalServer::Transaction(server).Commit(); }, false},
        {"the wallet changed", [&] { server.AdminSetWallet(userId, R"({"coins":6})"); }, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const auto before = std::filesystem::file_size(log);
      if (c.clockMoves) ++clock;
      c.change();
      EXPECT_EQ(std::filesystem::file_size(log) > before, c.written);
    }
  }
  LocalServer next;
  next.OpenStore(file);
  EXPECT_EQ(next.AdminGetAccount(userId)->Wallet, R"({"coins":6})");
}

// The log is checkpointed while the commits go on: however much they write, it stays within its
// size (twice the pages between checkpoints, some 32 MiB, and a commit), and every commit comes
// back from the store.
TEST_F(LocalServerStore, TheLogStaysWithinItsSizeWhileTheCommitsGoOn) {
  const std::filesystem::path log = file.string() + "-wal";
  // Every page of a row's value changes at each write (SQLite writes only the pages that do).
  const auto value = [](int n) {
    return "{\"n\":" + std::to_string(n) + ",\"filler\":\"" + std::string(60 * 1024, static_cast<char>('a' + n % 26)) +
           "\"}";
  };
  constexpr int kCommits = 1200;  // some 70 MiB of pages
  std::uintmax_t largest = 0;
  {
    LocalServer server;
    server.OpenStore(file);
    for (int n = 0; n < kCommits; ++n) {
      server.AdminWriteStorage("", {StorageObjectWrite{"notes", "k" + std::to_string(n % 8), value(n), "", 2, 0}});
      largest = std::max(largest, std::filesystem::file_size(log));
    }
  }
  EXPECT_LE(largest, std::uintmax_t{33} * 1024 * 1024);
  LocalServer next;
  ASSERT_EQ(next.OpenStore(file), LocalServer::StoreStart::Loaded);
  for (int n = kCommits - 8; n < kCommits; ++n) {
    const auto found = next.AdminReadStorage({{"notes", "k" + std::to_string(n % 8), "", ""}});
    ASSERT_EQ(found.size(), 1u) << n;
    EXPECT_EQ(found.front().Value, value(n)) << n;
  }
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

// The chat history and the notifications kept for the players come back from the store as they
// were listed: every message of a room, a direct channel and a group's channel with its edits and
// without what was removed or not to be kept, the notifications kept and not deleted, the cursors'
// pages the same; what is written after the restart comes after them.
TEST_P(LocalServerStores, TheChatHistoryAndTheNotificationsKeptComeBackAsTheyWereListed) {
  Session ann;
  Session bob;
  std::string room;
  std::string direct;
  std::string group;
  std::string keptId;
  std::string editedId;
  std::vector<std::string> rooms, directs, groups, annNotes, bobNotes;
  {
    LocalServer server;
    Open(server);
    ann = server.AuthenticateCustom("chat-ann", std::string("ann"), true, {});
    bob = server.AuthenticateCustom("chat-bob", std::string("bob"), true, {});
    const auto sink = std::make_shared<lv::test::DiscardingSink>();
    const std::string annSid = server.SocketConnect(ann, true, "en", sink).SessionId;
    const std::string bobSid = server.SocketConnect(bob, true, "en", sink).SessionId;
    room = server.SocketJoinChat(annSid, "lobby", ChannelType::Room, true, false).Id;
    // Bob's messages in the room are not to be kept.
    server.SocketJoinChat(bobSid, "lobby", ChannelType::Room, false, false);
    const IChannelMessageAck first = server.SocketWriteChatMessage(annSid, room, R"({"text":"one"})");
    server.SocketWriteChatMessage(bobSid, room, R"({"text":"not kept"})");
    const IChannelMessageAck second = server.SocketWriteChatMessage(annSid, room, R"({"text":"two"})");
    server.SocketWriteChatMessage(annSid, room, R"({"text":"three"})");
    server.SocketUpdateChatMessage(annSid, room, first.MessageId, R"({"text":"one, edited"})");
    editedId = first.MessageId;
    server.SocketRemoveChatMessage(annSid, room, second.MessageId);
    server.PostRoomMessage("lobby", R"({"code":1015})");
    direct = server.SocketJoinChat(annSid, bob.UserId, ChannelType::DirectMessage, true, false).Id;
    server.SocketWriteChatMessage(annSid, direct, R"({"text":"hello bob"})");
    const Group club = server.CreateGroup(ann, GroupCreate{.Name = "Club:Kept"});
    group = server.SocketJoinChat(annSid, club.Id, ChannelType::Group, true, false).Id;
    server.JoinGroup(bob, club.Id);  // its membership event is kept in the group's channel
    server.SocketWriteChatMessage(annSid, group, R"({"text":"welcome"})");
    keptId = server.SendNotification(ann.UserId, "kept", R"({"n":1})", 7, "", true);
    const std::string deleted = server.SendNotification(ann.UserId, "deleted", R"({"n":2})", 7, bob.UserId, true);
    server.SendNotification(ann.UserId, "not kept", R"({"n":3})", 7, "", false);
    server.SendNotification(ann.UserId, "kept too", R"({"n":4})", 8, bob.UserId, true);
    server.SendNotification(bob.UserId, "for bob", R"({"n":5})", 9, ann.UserId, true);
    server.DeleteNotifications(ann, {deleted});
    rooms = HistoryOf(server, ann, room);
    directs = HistoryOf(server, ann, direct);
    groups = HistoryOf(server, ann, group);
    annNotes = NotificationsOf(server, ann);
    bobNotes = NotificationsOf(server, bob);
  }
  ASSERT_EQ(rooms.size(), 3u);
  EXPECT_NE(rooms[2].find("one, edited"), std::string::npos) << rooms[2];
  ASSERT_EQ(directs.size(), 1u);
  ASSERT_EQ(groups.size(), 2u);
  ASSERT_EQ(annNotes.size(), 2u);
  ASSERT_EQ(bobNotes.size(), 1u);

  LocalServer server;
  ASSERT_EQ(Open(server), LocalServer::StoreStart::Loaded);
  EXPECT_EQ(HistoryOf(server, ann, room), rooms);
  EXPECT_EQ(HistoryOf(server, bob, direct), directs);
  EXPECT_EQ(HistoryOf(server, bob, group), groups);
  EXPECT_EQ(NotificationsOf(server, ann), annNotes);
  EXPECT_EQ(NotificationsOf(server, bob), bobNotes);
  // A message of the restarted server comes after the kept ones, and a kept one is still its
  // sender's to edit; a kept notification is deleted for good.
  const auto sink = std::make_shared<lv::test::DiscardingSink>();
  const std::string annSid = server.SocketConnect(ann, true, "en", sink).SessionId;
  server.SocketJoinChat(annSid, "lobby", ChannelType::Room, true, false);
  server.SocketWriteChatMessage(annSid, room, R"({"text":"four"})");
  server.SocketUpdateChatMessage(annSid, room, editedId, R"({"text":"one, again"})");
  server.DeleteNotifications(ann, {keptId});
  const std::vector<std::string> after = HistoryOf(server, ann, room);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_NE(after.front().find("four"), std::string::npos) << after.front();
  EXPECT_NE(after.back().find("one, again"), std::string::npos) << after.back();
  EXPECT_EQ(NotificationsOf(server, ann).size(), 1u);
}

// An empty store, or one that holds no world, where signs say a world was kept (the store's own
// side files, a file its world made after it) is refused by name and left as it was, with its
// log; a first start, and one cut short before the store held a world, still start.
TEST_F(LocalServerStore, AnEmptyStoreWhereAWorldWasIsRefusedAndAFirstStartStillStarts) {
  const std::filesystem::path madeAfter = dir / "made-after-the-store";
  const auto keptWorld = [&] {
    LocalServer server;
    server.OpenStore(file, {}, {madeAfter});
    server.AuthenticateCustom("empty-store-user", std::nullopt, true, {});
    std::ofstream(madeAfter) << "x";
  };
  const auto keepOnly = [&](std::vector<std::string> suffixes) {
    for (const std::filesystem::path& side : LocalServer::StoreFiles(file)) {
      const std::string name = side.string();
      bool kept = side == file;
      for (const std::string& suffix : suffixes) kept = kept || name == file.string() + suffix;
      if (!kept) std::filesystem::remove(side);
    }
    if (std::find(suffixes.begin(), suffixes.end(), "made") == suffixes.end()) std::filesystem::remove(madeAfter);
  };
  const auto cut = [&] { std::filesystem::resize_file(file, 0); };
  const auto noWorld = [&] {
    // A file with its first page and nothing in it (what a start cut short before its first
    // commit leaves).
    std::filesystem::remove(file);
    SQLite::Database db(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode=WAL");
  };
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* fault;  // nullptr: it starts
  };
  const Case cases[] = {
      {"no store at all", [] {}, nullptr},
      {"an empty file and nothing beside it", [&] { std::ofstream(file).flush(); }, nullptr},
      {"a file that holds no world and nothing beside it", noWorld, nullptr},
      {"an empty file with every side file of a closed world", [&] { keptWorld(); cut(); keepOnly({"-wal", "-shm", "-checked", "-commits", "made"}); },
       "is empty, though a world was kept in it: its log"},
      {"an empty file beside its emptied log", [&] { keptWorld(); cut(); keepOnly({"-wal"}); }, "its log"},
      {"an empty file with the record of its last close", [&] { keptWorld(); cut(); keepOnly({"-checked"}); },
       "the record of its last close"},
      {"an empty file with the record of its commits", [&] { keptWorld(); cut(); keepOnly({"-commits"}); },
       "the record of its commits"},
      {"an empty file and a file its world made", [&] { keptWorld(); cut(); keepOnly({"made"}); }, "which its world made"},
      {"an empty file beside a log holding its commits",
       [&] {
         CommitAndDie(file, 3);
         cut();
       },
       "is empty, though a world was kept in it: its log"},
      {"a file that holds no world with the record of its commits",
       [&] {
         keptWorld();
         noWorld();
         keepOnly({"-commits"});
       },
       "holds no world, though one was kept in it: the record of its commits"},
      {"a file of zeros where a world was",
       [&] {
         keptWorld();
         std::ofstream(file, std::ios::trunc | std::ios::binary) << std::string(4096, '\0');
       },
       "not a database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    c.make();
    std::map<std::filesystem::path, std::string> before;
    for (const std::filesystem::path& side : LocalServer::StoreFiles(file)) {
      if (std::filesystem::exists(side)) before[side] = FileText(side);
    }
    LocalServer server;
    if (c.fault == nullptr) {
      EXPECT_EQ(server.OpenStore(file, {}, {madeAfter}), LocalServer::StoreStart::Created);
      EXPECT_TRUE(server.AuthenticateCustom("new-user", std::nullopt, true, {}).Created);
      continue;
    }
    try {
      server.OpenStore(file, {}, {madeAfter});
      ADD_FAILURE() << "taken for a new world";
    } catch (const StateFileError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("store " + file.string(), 0), 0u) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
    for (const auto& [side, text] : before) {
      if (side.string() == file.string() + "-checked") continue;  // the open takes it away
      ASSERT_TRUE(std::filesystem::exists(side)) << side;
      EXPECT_EQ(FileText(side), text) << side << " left as it was";
    }
  }
}

// A child commits and dies as a kill leaves the store; the log is then damaged. A start names the
// store and the number of acknowledged commits missing from it (the record beside it names more
// than it holds) and goes on from what it holds; an undamaged log misses none.
TEST_F(LocalServerStore, CommitsADamagedLogLostAreToldByTheStoreAndTheirNumber) {
  constexpr int kCommits = 40;
  constexpr std::uintmax_t kLogHeader = 32;
  constexpr std::uintmax_t kFrame = 24 + 4096;
  const std::filesystem::path log = file.string() + "-wal";
  struct Case {
    const char* name;
    std::function<void()> damage;
    bool lost;
  };
  const auto frames = [&] { return (std::filesystem::file_size(log) - kLogHeader) / kFrame; };
  const Case cases[] = {
      {"the log as the kill left it", [] {}, false},
      {"the log cut in the middle of its frames", [&] { std::filesystem::resize_file(log, kLogHeader + frames() / 2 * kFrame + 100); },
       true},
      {"a frame in the middle of the log garbled",
       [&] {
         std::fstream out(log, std::ios::in | std::ios::out | std::ios::binary);
         out.seekp(static_cast<std::streamoff>(kLogHeader + frames() / 2 * kFrame + 24 + 1000));
         out.write("garbled", 7);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string userId = CommitAndDie(file, kCommits);
    ASSERT_FALSE(userId.empty());
    ASSERT_GT(frames(), 10u);
    c.damage();
    std::vector<std::string> notices;
    LocalServerSettings settings;
    settings.storeNotice = [&](const std::string& line) { notices.push_back(line); };
    LocalServer server(settings);
    ASSERT_EQ(server.OpenStore(file), LocalServer::StoreStart::Loaded);
    const int kept = std::stoi(server.AdminGetAccount(userId)->User.DisplayName);
    if (!c.lost) {
      EXPECT_EQ(kept, kCommits);
      EXPECT_TRUE(notices.empty()) << notices.front();
      continue;
    }
    EXPECT_LT(kept, kCommits);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("store " + file.string() + ": " + std::to_string(kCommits - kept) + " acknowledged commits are missing", 0),
              0u)
        << notices[0];
    EXPECT_NE(notices[0].find(file.string() + "-commits"), std::string::npos) << notices[0];
    // The world goes on from what the store holds, and a start after it misses nothing more.
    server.UpdateAccount(server.AuthenticateCustom("log-user", std::nullopt, false, {}), AccountUpdate{.DisplayName = "after"});
  }
  std::vector<std::string> notices;
  LocalServerSettings settings;
  settings.storeNotice = [&](const std::string& line) { notices.push_back(line); };
  LocalServer again(settings);
  again.OpenStore(file);
  EXPECT_TRUE(notices.empty());
}

// On a full disk a change is refused by name (the caller's error and the operator's notice say the
// disk is full, the notice names the store), nothing of it is kept, in memory either, and the
// server takes changes again once there is room.
TEST_F(LocalServerStore, AFullDiskRefusesAChangeByNameAndTheServerGoesOnOnceThereIsRoom) {
  lv::test::FullDisk disk;
  std::vector<std::string> notices;
  LocalServerSettings settings;
  settings.storeNotice = [&](const std::string& line) { notices.push_back(line); };
  Session session;
  std::string room;
  {
    LocalServer server(settings);
    server.OpenStore(file);
    session = server.AuthenticateCustom("full-disk-user", std::nullopt, true, {});
    server.WriteStorageObjects(session, {StorageObjectWrite{"notes", "a", R"({"n":1})", "", 1, 1}});
    const std::string sid =
        server.SocketConnect(session, true, "en", std::make_shared<lv::test::DiscardingSink>()).SessionId;
    room = server.SocketJoinChat(sid, "lobby", ChannelType::Room, true, false).Id;
    disk.Fill();
    struct Change {
      const char* name;
      std::function<void()> make;
    };
    const Change changes[] = {
        {"a storage write", [&] { server.WriteStorageObjects(session, {StorageObjectWrite{"notes", "a", R"({"n":2})", "", 1, 1}}); }},
        {"a server-side transaction",
         [&] {
           LocalServer::Transaction transaction(server);
           server.AdminSetWallet(session.UserId, R"({"coins":5})");
           transaction.Commit();
         }},
        {"a chat message", [&] { server.SocketWriteChatMessage(sid, room, R"({"text":"lost"})"); }},
        {"a notification", [&] { server.SendNotification(session.UserId, "lost", "{}", 1, "", true); }},
    };
    for (const Change& change : changes) {
      SCOPED_TRACE(change.name);
      notices.clear();
      try {
        change.make();
        ADD_FAILURE() << "taken on a full disk";
      } catch (const ApiResponseException& e) {
        EXPECT_NE(std::string(e.what()).find("disk is full"), std::string::npos) << e.what();
        EXPECT_EQ(e.GrpcStatusCode(), static_cast<int>(GrpcCode::Internal));
      }
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0].rfind("store " + file.string(), 0), 0u) << notices[0];
      EXPECT_NE(notices[0].find("its disk is full (SQLITE_FULL"), std::string::npos) << notices[0];
    }
    EXPECT_EQ(server.AdminReadStorage({{"notes", "a", session.UserId, ""}}).at(0).Value, R"({"n":1})");
    EXPECT_EQ(server.AdminGetAccount(session.UserId)->Wallet, "{}");
    EXPECT_TRUE(HistoryOf(server, session, room).empty());
    EXPECT_TRUE(NotificationsOf(server, session).empty());
    disk.Free();
    server.WriteStorageObjects(session, {StorageObjectWrite{"notes", "a", R"({"n":3})", "", 1, 1}});
    server.SocketWriteChatMessage(sid, room, R"({"text":"kept"})");
  }
  LocalServer next;
  ASSERT_EQ(next.OpenStore(file), LocalServer::StoreStart::Loaded);
  EXPECT_EQ(next.AdminReadStorage({{"notes", "a", session.UserId, ""}}).at(0).Value, R"({"n":3})");
  const std::vector<std::string> history = HistoryOf(next, session, room);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_NE(history[0].find("kept"), std::string::npos);
}

}  // namespace
