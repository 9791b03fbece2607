// LocalServer storage: permissions, version preconditions, all-or-nothing batches and paged
// listings.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>

#include <set>
#include <string>

#include "local_server_fixture.hpp"
#include "services/gameserver/local_server_admin_calls.hpp"
#include "services/gameserver/local_server_versions.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::LocalServerTest;

// Stores, reads, lists and deletes objects both as clients and as the server side, and checks what
// each may see and change. Client calls take a session and go through permission, version and size
// checks; Admin calls take an owner id, where the empty id means the system's own objects. The
// helper below builds the writes: its defaults give an object that its owner may read and write,
// with no condition on the version, and it takes the version last although the struct holds it
// before the permissions. Several tests hand a version or cursor from one call to the next, so
// their steps cannot be reordered.
StorageObjectWrite Obj(std::string collection, std::string key, std::string value, int read = 1,
                       int write = 1, std::string version = "") {
  return {std::move(collection), std::move(key), std::move(value), std::move(version), read, write};
}

TEST_F(LocalServerTest, ReadPermissionsDecideWhoSeesAnObject) {
  auto ann = SignIn("firebase-uid-1");
  auto bob = SignIn("firebase-uid-2");
  server.WriteStorageObjects(ann, {Obj("game", "private", R"({"a":1})", kStorageOwnerRead),
                                   Obj("game", "public", R"({"b":2})", kStoragePublicRead),
                                   Obj("game", "hidden", R"({"c":3})", kStorageNoRead)});
  // The fourth id was never written. It is asked for together with the unreadable one, so the test
  // shows that both are treated alike.
  std::vector<StorageObjectId> ids = {{"game", "private", ann.UserId},
                                      {"game", "public", ann.UserId},
                                      {"game", "hidden", ann.UserId},
                                      {"game", "missing", ann.UserId}};
  auto own = server.ReadStorageObjects(ann, ids);
  // Objects that are missing or may not be read are left out without an error, so the answer can
  // be shorter than the request and must not be matched to it by index. The no-read object is kept
  // even from its owner.
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0].Key, "private");
  EXPECT_EQ(own[1].Key, "public");
  EXPECT_EQ(own[0].UserId, ann.UserId);
  EXPECT_EQ(own[0].PermissionRead, 1);
  // An exact time can be expected only while the server takes its time from a fixed clock and not
  // from the system's.
  EXPECT_EQ(own[0].CreateTime, "2023-11-14T22:13:20Z");

  auto others = server.ReadStorageObjects(bob, ids);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].Key, "public");
  EXPECT_EQ(others[0].Value, R"({"b":2})");

  // The server side reads everything.
  EXPECT_EQ(server.AdminReadStorage(ids).size(), 3u);
}

TEST_F(LocalServerTest, SystemObjectsAreWrittenByTheServerAndReadWhenPublic) {
  auto ann = SignIn("firebase-uid-1");
  // The write permission of 0 keeps clients from writing these objects, and the empty owner id
  // makes them the system's.
  server.AdminWriteStorage("",
                           {Obj("Static", "EventDatas", R"({"events":[]})", kStoragePublicRead, 0),
                            Obj("Static", "Secret", R"({"x":1})", kStorageOwnerRead, 0)});
  auto objects =
      server.ReadStorageObjects(ann, {{"Static", "EventDatas", ""}, {"Static", "Secret", ""}});
  // "Secret" may be read by its owner only, and no client is the owner of a system object, so only
  // the public one comes back.
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].UserId, "");
  ExpectApiError(
      [&] {
        // The id is well formed but has no account, so the owner is looked up before anything is
        // stored; only the empty id goes without an account.
        server.AdminWriteStorage("1b4e28ba-2fa1-11d2-883f-0016d3cca427", {Obj("a", "b", "{}")});
      },
      GrpcCode::NotFound, "User account not found.");
  // A client write of the same collection and key lands in the client's own storage.
  server.WriteStorageObjects(ann, {Obj("Static", "EventDatas", R"({"mine":true})")});
  // The owner is part of what identifies an object, so Ann's write under the same collection and
  // key leaves the system's text as it was.
  EXPECT_EQ(server.ReadStorageObjects(ann, {{"Static", "EventDatas", ""}})[0].Value,
            R"({"events":[]})");
}

TEST_F(LocalServerTest, TheServerSideReadsVersionsAloneInTheOrderAsked) {
  auto ann = SignIn("firebase-uid-1");
  server.AdminWriteStorage("", {Obj("Static", "Items", R"({"chair":{}})", kStoragePublicRead, 0)});
  server.WriteStorageObjects(ann, {Obj("game", "hidden", R"({"c":3})", kStorageNoRead)});
  // The missing object sits between two stored ones, so leaving it out of an answer shifts the
  // index of the one after it.
  const std::vector<StorageObjectId> ids = {
      {"game", "hidden", ann.UserId}, {"Static", "Missing", ""}, {"Static", "Items", ""}};
  const auto stored = server.AdminReadStorage(ids);
  ASSERT_EQ(stored.size(), 2u);
  // Unlike the read above, which drops the missing object and returns two, this call keeps one
  // entry for each id and gives an empty version for a missing one. That is why the third version
  // is compared with the second stored object.
  EXPECT_EQ(AdminReadStorageVersions(server, ids),
            (std::vector<std::string>{stored[0].Version, "", stored[1].Version}));
  // A table written again reads with its new version.
  server.AdminWriteStorage("", {Obj("Static", "Items", R"({"table":{}})", kStoragePublicRead, 0)});
  // The old version is at hand because the earlier read returned its own copy; the comparison
  // would prove nothing if both sides were read after the second write.
  EXPECT_NE(AdminReadStorageVersions(server, {ids[2]}).front(), stored[1].Version);
  ExpectApiError(
      [&] {
        AdminReadStorageVersions(server, {{"", "Items", ""}});
      },
      GrpcCode::InvalidArgument, "Invalid collection or key, each must be 1-128 bytes.");
}

// The server side's read of one object shares the stored text: what it holds stays as it read it
// when the object is written again, and a write taken back leaves the store as it was.
TEST_F(LocalServerTest, TheServerSideHoldsAStoredTextAsItReadIt) {
  auto ann = SignIn("firebase-uid-1");
  server.AdminWriteStorage(ann.UserId, {Obj("Metadata", "PlayerInfo", R"({"level":1})", kStorageOwnerRead, 0)});
  const StorageObjectId id{"Metadata", "PlayerInfo", ann.UserId};
  // The value is a pointer to the text and not a copy in the result, so the lines below check that
  // a later write puts new text in place and does not alter what this pointer refers to.
  const StoredText before = AdminReadStoredText(server, id);
  ASSERT_NE(before.value, nullptr);
  EXPECT_EQ(*before.value, R"({"level":1})");
  EXPECT_EQ(before.version, server.AdminReadStorage({id}).front().Version);

  server.AdminWriteStorage(ann.UserId, {Obj("Metadata", "PlayerInfo", R"({"level":2})", kStorageOwnerRead, 0)});
  // The holder still sees level 1 although the store now has level 2. Changing the stored text in
  // place would break this.
  EXPECT_EQ(*before.value, R"({"level":1})");
  const StoredText after = AdminReadStoredText(server, id);
  EXPECT_EQ(*after.value, R"({"level":2})");
  EXPECT_NE(after.version, before.version);
  {
    LocalServer::Transaction transaction(server);
    server.AdminWriteStorage(ann.UserId, {Obj("Metadata", "PlayerInfo", R"({"level":3})", kStorageOwnerRead, 0)});
    // Reads inside the transaction already see its own write, so the rollback has something to
    // undo.
    EXPECT_EQ(*AdminReadStoredText(server, id).value, R"({"level":3})");
    transaction.Rollback();
  }
  EXPECT_EQ(*AdminReadStoredText(server, id).value, R"({"level":2})");
  // The rollback brings back the version along with the text. A version precondition taken before
  // the transaction therefore still holds after it.
  EXPECT_EQ(AdminReadStoredText(server, id).version, after.version);
  EXPECT_EQ(*after.value, R"({"level":2})");

  // A missing object is told by a null value and not by an exception, so a caller has to test the
  // pointer before using it.
  EXPECT_EQ(AdminReadStoredText(server, {"Metadata", "Missing", ann.UserId}).value, nullptr);
  ExpectApiError(
      [&] {
        AdminReadStoredText(server, {"", "PlayerInfo", ann.UserId});
      },
      GrpcCode::InvalidArgument, "Invalid collection or key, each must be 1-128 bytes.");
}

// The read of an account's object is the object as the server side reads it, for an owner with an
// account; an object of no account (the system's own) reads as none, and a bad name is refused only
// for an account's.
TEST_F(LocalServerTest, TheServerSideReadsAnAccountsObjectInOneLook) {
  auto ann = SignIn("firebase-uid-1");
  server.AdminWriteStorage(ann.UserId, {Obj("Metadata", "PlayerInfo", R"({"level":1})", kStorageOwnerRead, 0)});
  // The same collection and key are stored under the system too, with a different text, so a read
  // that mixed up the owners would return the wrong one.
  server.AdminWriteStorage("", {Obj("Metadata", "PlayerInfo", R"({"system":1})", kStoragePublicRead, 0)});
  const StorageObjectId id{"Metadata", "PlayerInfo", ann.UserId};
  const StoredText read = AdminReadAccountStoredText(server, id);
  ASSERT_NE(read.value, nullptr);
  EXPECT_EQ(*read.value, R"({"level":1})");
  EXPECT_EQ(read.version, AdminReadStoredText(server, id).version);
  EXPECT_EQ(AdminReadAccountStoredText(server, {"Metadata", "Missing", ann.UserId}).value, nullptr);

  // Proves that the system's object is there, so the null on the next line comes from the owner
  // having no account and not from a missing object.
  ASSERT_NE(AdminReadStoredText(server, {"Metadata", "PlayerInfo", ""}).value, nullptr);
  EXPECT_EQ(AdminReadAccountStoredText(server, {"Metadata", "PlayerInfo", ""}).value, nullptr);
  EXPECT_EQ(AdminReadAccountStoredText(server, {"Metadata", "PlayerInfo", "no-such-user"}).value, nullptr);
  // The collection name is invalid here too, yet the answer is null and not an error: the owner's
  // account is looked up before the name is checked. The same bad name with Ann's id is refused
  // below.
  EXPECT_EQ(AdminReadAccountStoredText(server, {"", "PlayerInfo", "no-such-user"}).value, nullptr);
  ExpectApiError(
      [&] {
        AdminReadAccountStoredText(server, {"", "PlayerInfo", ann.UserId});
      },
      GrpcCode::InvalidArgument, "Invalid collection or key, each must be 1-128 bytes.");
}

// The server side's read of a wallet is the account's own text, kept as read when the wallet
// changes; a change taken back reads as before, and an account not there reads as none.
TEST_F(LocalServerTest, TheServerSideReadsAWalletWithoutTheAccount) {
  auto ann = SignIn("firebase-uid-1");
  server.AdminSetWallet(ann.UserId, R"({"coins":5})");
  const std::shared_ptr<const std::string> before = AdminReadWallet(server, ann.UserId);
  ASSERT_NE(before, nullptr);
  // Both ways of reading the wallet must give the same text, character for character, and not just
  // equal JSON.
  EXPECT_EQ(*before, server.AdminGetAccount(ann.UserId)->Wallet);
  server.AdminSetWallet(ann.UserId, R"({"coins":7})");
  // The pointer read earlier keeps the text with 5 coins, so setting a wallet has to replace the
  // text and not edit it.
  EXPECT_EQ(*before, R"({"coins":5})");
  {
    LocalServer::Transaction transaction(server);
    server.AdminSetWallet(ann.UserId, R"({"coins":9})");
    EXPECT_EQ(*AdminReadWallet(server, ann.UserId), R"({"coins":9})");
    transaction.Rollback();
  }
  // The wallet is back at 7, the value before the transaction, and not at the 5 still held by the
  // first pointer.
  EXPECT_EQ(*AdminReadWallet(server, ann.UserId), R"({"coins":7})");
  EXPECT_TRUE(AdminHasAccount(server, ann.UserId));
  // No exception for an unknown user: a null pointer stands for "no account", in agreement with
  // the check on the next line.
  EXPECT_EQ(AdminReadWallet(server, "no-such-user"), nullptr);
  EXPECT_FALSE(AdminHasAccount(server, "no-such-user"));
}

// A value is stored only when the whole text is one JSON object, by the rules a JSON reader of the
// stored values reads it by: the check and the reader agree on every text here.
TEST_F(LocalServerTest, AValueIsStoredOnlyWhenItReadsAsOneJsonObject) {
  auto ann = SignIn("firebase-uid-1");
  // Boost.JSON's parser allows 32 levels of nesting by default. These 33 arrays inside an object
  // make 34 levels and go past it, while the object below, with 30 arrays inside, has 31 and stays
  // within it.
  const std::string deep = std::string(33, '[') + std::string(33, ']');
  const std::string deepObject = "{\"a\":" + std::string(30, '[') + std::string(30, ']') + "}";
  const std::vector<std::string> texts = {R"({"a":1})",
                                          " \n{}\t ",
                                          "{}",
                                          R"({"a":{"b":[1,2,{"c":null}]}})",
                                          "[]",
                                          R"("text")",
                                          "12",
                                          "null",
                                          "",
                                          "   ",
                                          "{",
                                          R"({"a":})",
                                          "{} {}",
                                          "{}x",
                                          R"({"a":1,})",
                                          "/*note*/{}",
                                          "{} // note",
                                          "{\"a\":\"\xff\"}",
                                          "{\"a\":1e400}",
                                          "{\"\\ud800\":1}",
                                          "{\"a\":" + deep + "}",
                                          deepObject,
                                          R"({"a":1,"a":2})",
                                          "\xef\xbb\xbf{}"};
  // Each text gets a key of its own from its index, so no write replaces the result of an earlier
  // one.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    boost::system::error_code error;
    // What to expect is not listed beside the texts but asked of the parser. The overload with an
    // error code reports bad text without throwing, so an exception in the loop can only come from
    // the write.
    const boost::json::value read = boost::json::parse(texts[i], error);
    // Parsing alone is not enough: "12", "null" and "[]" are valid JSON but not objects, so they
    // must be refused like broken text.
    const bool object = !error && read.is_object();
    bool stored = true;
    try {
      server.AdminWriteStorage(ann.UserId, {Obj("game", "text" + std::to_string(i), texts[i], kStorageOwnerRead, 0)});
    } catch (const ApiResponseException& refused) {
      stored = false;
      // Whatever is wrong with a text, the refusal has the same code and message; a different kind
      // of failure does not pass as a refusal.
      EXPECT_EQ(refused.GrpcStatusCode(), static_cast<int>(GrpcCode::InvalidArgument)) << i;
      EXPECT_EQ(refused.Message(), "Value must be a JSON object.") << i;
    }
    // Compared both ways: it fails when a text the parser rejects gets stored, and equally when a
    // readable object is turned away.
    EXPECT_EQ(stored, object) << "text " << i << ": " << texts[i];
  }
}

TEST_F(LocalServerTest, WritePermissionAndVersionPreconditions) {
  auto ann = SignIn("firebase-uid-1");
  auto ack = server.WriteStorageObjects(ann, {Obj("game", "save", R"({"v":1})")});
  ASSERT_EQ(ack.size(), 1u);
  // Kept for the rest of the test: it is the current version for the next accepted write and a
  // stale one in each use after that.
  auto v1 = ack[0].Version;
  EXPECT_FALSE(v1.empty());
  EXPECT_EQ(ack[0].UserId, ann.UserId);

  // Create-only on an existing object, and a stale version, are both refused.
  ExpectApiError(
      [&] { server.WriteStorageObjects(ann, {Obj("game", "save", R"({"v":2})", 1, 1, "*")}); },
      GrpcCode::FailedPrecondition, "version check failed");
  // The precondition names the current version, so the write goes through and the object moves
  // from v1 to v2; from here on v1 is out of date.
  auto v2 =
      server.WriteStorageObjects(ann, {Obj("game", "save", R"({"v":2})", 1, 1, v1)})[0].Version;
  EXPECT_NE(v2, v1);
  ExpectApiError(
      [&] { server.WriteStorageObjects(ann, {Obj("game", "save", R"({"v":3})", 1, 1, v1)}); },
      GrpcCode::FailedPrecondition, "version check failed");
  // A version names one write: the first value put back is a new version, and the version read
  // before the writes between still fails.
  const auto v1Again = server.WriteStorageObjects(ann, {Obj("game", "save", R"({"v":1})", 1, 1, v2)})[0].Version;
  // The stored text is the same as when v1 was given out, so a version cannot be worked out from
  // the text alone. If it were, a writer that missed two changes would pass the check with v1.
  EXPECT_NE(v1Again, v1);
  EXPECT_NE(v1Again, v2);
  ExpectApiError([&] { server.WriteStorageObjects(ann, {Obj("game", "save", R"({"v":5})", 1, 1, v1)}); },
                 GrpcCode::FailedPrecondition, "version check failed");
  // The same value written as it stands keeps its version.
  EXPECT_EQ(server.WriteStorageObjects(ann, {Obj("game", "save", R"({"v":1})")})[0].Version, v1Again);
  // A version for an object that does not exist fails too; "*" creates it.
  ExpectApiError([&] { server.WriteStorageObjects(ann, {Obj("game", "new", "{}", 1, 1, v1)}); },
                 GrpcCode::FailedPrecondition, "version check failed");
  // The star asks for the object to be absent. The same star was refused above for "save", which
  // existed.
  server.WriteStorageObjects(ann, {Obj("game", "new", "{}", 1, 1, "*")});
  // An unconditional write replaces whatever is there.
  server.WriteStorageObjects(ann, {Obj("game", "save", R"({"v":4})")});
  EXPECT_EQ(server.ReadStorageObjects(ann, {{"game", "save", ann.UserId}})[0].Value, R"({"v":4})");

  // An object written as not client-writable stays as the server left it.
  server.AdminWriteStorage(ann.UserId, {Obj("game", "locked", R"({"l":1})", 1, kStorageNoWrite)});
  // The write asks for permission 1 and is refused all the same: what counts is the permission on
  // the stored object, so a client cannot unlock an object by sending a different one.
  ExpectApiError([&] { server.WriteStorageObjects(ann, {Obj("game", "locked", R"({"l":2})")}); },
                 GrpcCode::PermissionDenied, "permission denied");
  ExpectApiError(
      [&] {
        // The empty version sets no condition, which leaves the write permission as the only thing
        // that can stop this delete.
        server.DeleteStorageObjects(ann, {{"game", "locked", "", ""}});
      },
      GrpcCode::PermissionDenied, "permission denied");
}

TEST_F(LocalServerTest, BatchIsAppliedWholeOrNotAtAll) {
  auto ann = SignIn("firebase-uid-1");
  // Each batch starts with the same good write of "a" and then breaks one rule: text that is not
  // JSON, a read permission of 3, a write permission of 2, an empty collection, and the same
  // object named twice.
  const std::vector<std::vector<StorageObjectWrite>> bad = {
      {Obj("game", "a", R"({"ok":1})"), Obj("game", "b", "not json")},
      {Obj("game", "a", R"({"ok":1})"), Obj("game", "b", "{}", 3)},
      {Obj("game", "a", R"({"ok":1})"), Obj("game", "b", "{}", 1, 2)},
      {Obj("game", "a", R"({"ok":1})"), Obj("", "b", "{}")},
      {Obj("game", "a", R"({"ok":1})"), Obj("game", "a", "{}")},
  };
  for (auto& batch : bad) {
    ExpectApiError([&] { server.WriteStorageObjects(ann, batch); }, GrpcCode::InvalidArgument, "");
  }
  // One look after all five batches is enough: if the first write of any of them had been kept,
  // "a" would be here.
  EXPECT_TRUE(server.ReadStorageObjects(ann, {{"game", "a", ann.UserId}}).empty());

  server.WriteStorageObjects(ann, {Obj("game", "a", "{}"), Obj("game", "b", "{}")});
  auto va = server.ReadStorageObjects(ann, {{"game", "a", ann.UserId}})[0].Version;
  // A delete with one stale version deletes nothing.
  ExpectApiError(
      [&] {
        // The version for "a" is current, and it comes first, so deleting one by one would already
        // have removed it when the stale version of "b" makes the call fail.
        server.DeleteStorageObjects(ann, {{"game", "a", "", va}, {"game", "b", "", "stale"}});
      },
      GrpcCode::FailedPrecondition, "version check failed");
  EXPECT_EQ(
      server.ReadStorageObjects(ann, {{"game", "a", ann.UserId}, {"game", "b", ann.UserId}}).size(),
      2u);
  // An empty owner means the caller, and an empty version deletes whatever is there. "gone" does
  // not exist and is passed over: it neither fails the batch nor stops the other two deletes.
  server.DeleteStorageObjects(
      ann, {{"game", "a", "", va}, {"game", "b", "", ""}, {"game", "gone", "", ""}});
  EXPECT_TRUE(server.ReadStorageObjects(ann, {{"game", "a", ann.UserId}, {"game", "b", ann.UserId}})
                  .empty());
}

TEST_F(LocalServerTest, AClientsWriteIsBoundedInObjectsAndValueSizeAndTheServerSideIsNot) {
  auto ann = SignIn("firebase-uid-1");
  // The text around the filler is 8 bytes, six before it and two after, so the result is exactly
  // as long as asked: 65536 gives 65528 letters. Sizes below 8 must not be passed, because the
  // unsigned subtraction would wrap.
  const auto value = [](std::size_t bytes) { return R"({"v":")" + std::string(bytes - 8, 'x') + R"("})"; };
  std::vector<StorageObjectWrite> hundred;
  for (int i = 0; i < 100; ++i) hundred.push_back(Obj("game", "k" + std::to_string(i), "{}"));
  server.WriteStorageObjects(ann, hundred);
  // One object more than the hundred just accepted. The key is new, so the read below can tell
  // whether any part of the refused batch was stored.
  hundred.push_back(Obj("game", "k100", "{}"));
  ExpectApiError([&] { server.WriteStorageObjects(ann, hundred); }, GrpcCode::InvalidArgument, "Too many objects");
  EXPECT_TRUE(server.ReadStorageObjects(ann, {{"game", "k100", ann.UserId}}).empty());

  server.WriteStorageObjects(ann, {Obj("game", "save", value(64 * 1024))});
  // One byte above the 65536 that the line before stored, so the limit itself is allowed and the
  // first size past it is not.
  ExpectApiError([&] { server.WriteStorageObjects(ann, {Obj("game", "save", value(64 * 1024 + 1))}); },
                 GrpcCode::InvalidArgument, "Invalid value");
  // The object keeps the size of the accepted write; the refused one did not replace or cut it.
  EXPECT_EQ(server.ReadStorageObjects(ann, {{"game", "save", ann.UserId}})[0].Value.size(), 64u * 1024);
  // The server side writes the world's larger documents.
  server.AdminWriteStorage("", {Obj("Static", "Table", value(256 * 1024))});
  // 262144 bytes, four times what a client may write in one value.
  EXPECT_EQ(server.AdminReadStorage({{"Static", "Table", ""}})[0].Value.size(), 256u * 1024);
}

TEST_F(LocalServerTest, DeleteTouchesOnlyTheCallersOwnObjects) {
  auto ann = SignIn("firebase-uid-1");
  auto bob = SignIn("firebase-uid-2");
  // Readable by all, so Bob can check below that the object is still there and a denied read
  // cannot be taken for a deleted object.
  server.WriteStorageObjects(ann, {Obj("game", "save", "{}", kStoragePublicRead)});
  // The id names Ann as owner, yet the call neither deletes her object nor throws. A caller cannot
  // tell from the lack of an error that something was deleted.
  server.DeleteStorageObjects(bob, {{"game", "save", ann.UserId, ""}});
  EXPECT_EQ(server.ReadStorageObjects(bob, {{"game", "save", ann.UserId}}).size(), 1u);
}

TEST_F(LocalServerTest, ListingPagesInKeyOrderWithCursors) {
  auto ann = SignIn("firebase-uid-1");
  auto bob = SignIn("firebase-uid-2");
  std::vector<StorageObjectWrite> writes;
  for (int i = 0; i < 25; ++i) {
    char key[16];
    // Zero padding makes the order of the texts match the order of the numbers; without it
    // "mail10" would sort before "mail9".
    std::snprintf(key, sizeof key, "mail%03d", 24 - i);  // written out of order
    // The index is divisible by five for 0, 5, 10, 15 and 20, so exactly five of the 25 objects
    // are public.
    writes.push_back(Obj("Mails", key, "{}", i % 5 == 0 ? kStoragePublicRead : kStorageOwnerRead));
  }
  server.WriteStorageObjects(ann, writes);
  // An object in another collection and, on the next line, one of another owner: neither may turn
  // up in the listing of Ann's mails.
  server.WriteStorageObjects(ann, {Obj("Other", "x", "{}")});
  server.WriteStorageObjects(bob, {Obj("Mails", "bob", "{}", kStoragePublicRead)});

  // The owner sees all 25, ten at a time, in key order, with no cursor after the last page.
  std::vector<std::string> keys;
  std::string cursor;
  int pages = 0;
  do {
    auto page = server.ListStorageObjects(ann, "Mails", ann.UserId, 10, cursor);
    for (auto& o : page.Objects) {
      EXPECT_EQ(o.UserId, ann.UserId);
      keys.push_back(o.Key);
    }
    cursor = page.Cursor;
    ++pages;
  } while (!cursor.empty() && pages < 10);
  // 25 objects at ten a page come as 10, 10 and 5.
  EXPECT_EQ(pages, 3);
  ASSERT_EQ(keys.size(), 25u);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(keys.front(), "mail000");

  // An exactly full last page has no cursor.
  auto all = server.ListStorageObjects(ann, "Mails", ann.UserId, 25, "");
  EXPECT_EQ(all.Objects.size(), 25u);
  // Exactly as many objects as the limit allows, so a full page alone must not be taken as a sign
  // that more follow.
  EXPECT_EQ(all.Cursor, "");

  // Another user sees only the public ones; the public listing spans owners.
  auto seenByBob = server.ListStorageObjects(bob, "Mails", ann.UserId, 100, "");
  EXPECT_EQ(seenByBob.Objects.size(), 5u);
  auto publicAll = server.ListStorageObjects(bob, "Mails", "", 100, "");
  // With no owner given the listing covers all owners but only public objects: Ann's five and the
  // one of Bob.
  EXPECT_EQ(publicAll.Objects.size(), 6u);

  // The limit of 100 was accepted just above, so 101 is the first value refused; it is not quietly
  // lowered to 100.
  ExpectApiError([&] { server.ListStorageObjects(ann, "Mails", ann.UserId, 101, ""); },
                 GrpcCode::InvalidArgument, "limit");
  ExpectApiError([&] { server.ListStorageObjects(ann, "Mails", ann.UserId, 10, "garbage"); },
                 GrpcCode::InvalidArgument, "Malformed cursor");
  // A cursor of another listing is refused too.
  server.CreateGroup(ann, {.Name = "g1"});
  server.CreateGroup(ann, {.Name = "g2"});
  auto groupCursor = server.ListGroups(ann, {.Limit = 1}).Cursor;
  // The test has to stop if this cursor is empty, because an empty one asks for the first page and
  // would be accepted below.
  ASSERT_FALSE(groupCursor.empty());
  ExpectApiError([&] { server.ListStorageObjects(ann, "Mails", ann.UserId, 10, groupCursor); },
                 GrpcCode::InvalidArgument, "Malformed cursor");
}

TEST_F(LocalServerTest, CursorStaysValidWhenObjectsChangeBetweenPages) {
  auto ann = SignIn("firebase-uid-1");
  server.WriteStorageObjects(ann, {Obj("c", "a", "{}"), Obj("c", "b", "{}"), Obj("c", "d", "{}")});
  // Returns "a" and "b"; the cursor marks the place after "b", with "d" still to come.
  auto first = server.ListStorageObjects(ann, "c", ann.UserId, 2, "");
  ASSERT_EQ(first.Objects.size(), 2u);
  // The last object of the page goes and a new one arrives before the rest.
  server.DeleteStorageObjects(ann, {{"c", "b", "", ""}});
  server.WriteStorageObjects(ann, {Obj("c", "c", "{}")});
  auto second = server.ListStorageObjects(ann, "c", ann.UserId, 2, first.Cursor);
  // The store now holds "a", "c" and "d". A cursor that counted two objects to skip would return
  // only "d" and lose "c", so it has to hold a place in key order, which stays usable although "b"
  // itself is gone.
  ASSERT_EQ(second.Objects.size(), 2u);
  EXPECT_EQ(second.Objects[0].Key, "c");
  EXPECT_EQ(second.Objects[1].Key, "d");
  EXPECT_EQ(second.Cursor, "");
}

}  // namespace
