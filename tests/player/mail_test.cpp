// The mail store: the paged load with its expired mails, the grouping by type, the newest-first
// lists, the unread questions, the delete requests, and mails the server holds that are not mails.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "player/mail.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville::test {
namespace {

// The player's "Mails" collection on a fake server: listed in pages, deletes recorded.
class FakeMailServer final : public IMailServer {
 public:
  std::vector<std::pair<std::string, std::string>> objects;
  std::vector<std::pair<std::int32_t, std::string>> pageCalls;  // (limit, cursor)
  std::vector<std::pair<std::string, std::string>> rpcCalls;    // (name, payload)
  bool failList = false;
  bool rpcResult = true;
  std::string stuckCursor;  // when set, every page answers with this cursor

  Task<StoragePage> ListMails(std::int32_t limit, std::string cursor) override {
    pageCalls.emplace_back(limit, cursor);
    if (failList) throw std::runtime_error("storage list failed");
    const std::size_t start = cursor.empty() || cursor == stuckCursor ? 0 : std::stoul(cursor);
    StoragePage page;
    for (std::size_t i = start; i < objects.size() && i < start + static_cast<std::size_t>(limit); ++i)
      page.objects.push_back(objects[i]);
    if (start + limit < objects.size()) page.cursor = std::to_string(start + limit);
    if (!stuckCursor.empty()) page.cursor = stuckCursor;
    co_await lv::engine::NextFrame();
    co_return page;
  }
  Task<bool> SendRpcAsync(std::string rpcName, std::string payload) override {
    rpcCalls.emplace_back(rpcName, payload);
    co_await lv::engine::NextFrame();
    co_return rpcResult;
  }

  void Add(const std::string& id, int type, const std::string& sent, const std::string& expires, bool read = false) {
    objects.emplace_back(id, R"({"category":)" + std::to_string(type) + R"(,"isReaded":)" +
                                 (read ? "true" : "false") + R"(,"sendedAt":")" + sent + R"(","expiredAt":")" +
                                 expires + R"(","title":"hello"})");
  }
};

constexpr const char* kLater = "2025-02-01T00:00:00+07:00";

class MailTest : public lv::test::TaskFixture {
 protected:
  void SetUp() override {
    TimeUtils::ResetForTests();
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2025-01-15T12:00:00+07:00"));
    server = std::make_shared<FakeMailServer>();
    MailServer::Set(server);
  }
  void TearDown() override {
    MailServer::Set(nullptr);
    TimeUtils::ResetForTests();
    TaskFixture::TearDown();
  }

  void Run(lv::engine::Task<void> task) {
    ASSERT_TRUE(RunUntilCompleted(task));
    task.GetResult();
  }
  static MailEntry Entry(MailType type, bool read, const char* sent = "2025-01-15T10:00:00+07:00",
                         const char* expires = kLater) {
    MailEntry entry;
    entry.category = type;
    entry.isReaded = read;
    entry.sendedAt = lv::DateTimeOffset::Parse(sent);
    entry.expiredAt = lv::DateTimeOffset::Parse(expires);
    return entry;
  }
  static std::vector<std::string> Ids(const Mail::MailMap& map) {
    std::vector<std::string> ids;
    for (const auto& [id, entry] : map) ids.push_back(id);
    return ids;
  }
  static std::vector<std::string> Uuids(const std::string& payload) {
    return lv::json::Parse<MailPayload>(payload).uuids;
  }

  std::shared_ptr<FakeMailServer> server;
  Mail mail;
};

TEST_F(MailTest, StartsWithThreeEmptyMapsInTheirOrder) {
  ASSERT_EQ(mail.mailDatas().size(), 3u);
  auto it = mail.mailDatas().begin();
  EXPECT_EQ((it++)->first, MailType::system);
  EXPECT_EQ((it++)->first, MailType::friend_);
  EXPECT_EQ(it->first, MailType::announce);
  EXPECT_FALSE(mail.HasMailUnread());
}

TEST_F(MailTest, LoadsEveryPageGroupsByTypeAndDeletesTheExpiredInOneRequest) {
  for (int i = 0; i < 250; ++i) server->Add("m" + std::to_string(i), 1 + i % 3, "2025-01-10T00:00:00+07:00", kLater, true);
  server->Add("gone1", 2, "2025-01-01T00:00:00+07:00", "2025-01-15T12:00:00+07:00");  // expires exactly now
  server->Add("keep", 2, "2025-01-01T00:00:00+07:00", "2025-01-15T12:00:01+07:00");   // a second left
  server->Add("gone2", 1, "2025-01-01T00:00:00+07:00", "2025-01-14T00:00:00+07:00");
  server->Add("odd", 7, "2025-01-01T00:00:00+07:00", kLater);                         // no such type
  Run(mail.Init());

  ASSERT_EQ(server->pageCalls.size(), 3u);  // 100, 100, 54
  EXPECT_EQ(server->pageCalls[0], std::make_pair(100, std::string()));
  EXPECT_EQ(server->pageCalls[1].second, "100");
  EXPECT_EQ(server->pageCalls[2].second, "200");
  EXPECT_EQ(mail.mailDatas().At(MailType::friend_).size(), 84u);
  EXPECT_EQ(mail.mailDatas().At(MailType::system).size(), 84u);  // 83 + "keep"
  EXPECT_EQ(mail.mailDatas().At(MailType::announce).size(), 83u);
  EXPECT_TRUE(mail.mailDatas().At(MailType::system).ContainsKey("keep"));

  ASSERT_EQ(server->rpcCalls.size(), 1u);
  EXPECT_EQ(server->rpcCalls[0].first, "mail_delete");
  EXPECT_EQ(Uuids(server->rpcCalls[0].second), (std::vector<std::string>{"gone1", "gone2"}));
  EXPECT_TRUE(mail.HasMailUnread());  // "keep" is unread
}

TEST_F(MailTest, ExactlyTwoHundredMailsStopAtTheLastFullPage) {
  for (int i = 0; i < 200; ++i) server->Add("m" + std::to_string(i), 2, "2025-01-10T00:00:00+07:00", kLater);
  Run(mail.UpdateMailDatasAsync());
  EXPECT_EQ(server->pageCalls.size(), 2u);
  EXPECT_EQ(mail.mailDatas().At(MailType::system).size(), 200u);
  EXPECT_TRUE(server->rpcCalls.empty());  // no expired mail, no request
}

TEST_F(MailTest, InitReplacesWhatTheStoreHeld) {
  mail.UpdateMailEntry("old", Entry(MailType::friend_, false));
  server->Add("new", 3, "2025-01-10T00:00:00+07:00", kLater, true);
  Run(mail.Init());
  EXPECT_FALSE(mail.mailDatas().At(MailType::friend_).ContainsKey("old"));
  EXPECT_TRUE(mail.mailDatas().At(MailType::announce).ContainsKey("new"));
  EXPECT_FALSE(mail.HasMailUnread());
}

TEST_F(MailTest, AValueThatIsNotAMailIsLeftOutWithAnErrorLine) {
  lv::test::LogCapture log;
  server->Add("good", 2, "2025-01-10T00:00:00+07:00", kLater);
  server->objects.emplace_back("broken", R"({"category":"letter","sendedAt":"yesterday"})");
  server->objects.emplace_back("text", "not json");
  Run(mail.Init());
  EXPECT_EQ(mail.mailDatas().At(MailType::system).size(), 1u);
  EXPECT_TRUE(log.Contains("Mail broken could not be read: "));
  EXPECT_TRUE(log.Contains("Mail text could not be read: "));
  EXPECT_TRUE(server->rpcCalls.empty());  // never deleted as if expired
}

TEST_F(MailTest, AFailedListFaultsTheLoadAndAStuckCursorEndsIt) {
  server->failList = true;
  auto failed = mail.Init();
  ASSERT_TRUE(RunUntilCompleted(failed));
  EXPECT_THROW(failed.GetResult(), std::runtime_error);

  server->failList = false;
  server->stuckCursor = "again";
  server->Add("a", 2, "2025-01-10T00:00:00+07:00", kLater);
  lv::test::LogCapture log;
  Run(mail.Init());
  EXPECT_EQ(server->pageCalls.size(), 3u);  // the failed one, the first page, the repeat
  EXPECT_TRUE(log.Contains("Mail storage listing repeated its cursor; stopped reading"));
  EXPECT_TRUE(mail.mailDatas().At(MailType::system).ContainsKey("a"));
}

TEST_F(MailTest, WithoutAnInstalledServerTheLoadFaults) {
  MailServer::Set(nullptr);
  auto task = mail.Init();
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_THROW(task.GetResult(), std::logic_error);
}

TEST_F(MailTest, ListsComeNewestFirstWithTiesInStoreOrder) {
  mail.UpdateMailEntry("ten", Entry(MailType::system, true, "2025-01-15T10:00:00+07:00"));
  mail.UpdateMailEntry("twelve", Entry(MailType::system, true, "2025-01-15T12:00:00+07:00"));
  mail.UpdateMailEntry("eleven", Entry(MailType::system, true, "2025-01-15T11:00:00+07:00"));
  mail.UpdateMailEntry("elevenB", Entry(MailType::system, true, "2025-01-15T04:00:00+00:00"));  // same instant
  EXPECT_EQ(Ids(mail.GetMailDictByMailType(MailType::system)),
            (std::vector<std::string>{"twelve", "eleven", "elevenB", "ten"}));
  EXPECT_TRUE(mail.GetMailDictByMailType(MailType{}).empty());
  EXPECT_TRUE(server->rpcCalls.empty());
}

TEST_F(MailTest, AnExpiredMailLeavesItsOwnListOnceWithOneRequest) {
  mail.UpdateMailEntry("late", Entry(MailType::friend_, false, "2025-01-01T00:00:00+07:00", "2025-01-15T11:59:59+07:00"));
  mail.UpdateMailEntry("fine", Entry(MailType::friend_, false, "2025-01-02T00:00:00+07:00"));
  // Expired mails of a mailbox that has not been opened still light the badge.
  EXPECT_TRUE(mail.HasMailUnreadByType(MailType::friend_));

  EXPECT_TRUE(mail.GetMailDictByMailType(MailType::system).empty());
  EXPECT_TRUE(mail.mailDatas().At(MailType::friend_).ContainsKey("late"));

  EXPECT_EQ(Ids(mail.GetMailDictByMailType(MailType::friend_)), (std::vector<std::string>{"fine"}));
  EXPECT_FALSE(mail.mailDatas().At(MailType::friend_).ContainsKey("late"));
  Ticks(3);  // the deletion runs on without being awaited
  ASSERT_EQ(server->rpcCalls.size(), 1u);
  EXPECT_EQ(Uuids(server->rpcCalls[0].second), (std::vector<std::string>{"late"}));

  mail.GetMailDictByMailType(MailType::friend_);
  Ticks(3);
  EXPECT_EQ(server->rpcCalls.size(), 1u);
}

TEST_F(MailTest, UnreadQuestionsFollowTheEntriesPutAndRemoved) {
  mail.UpdateMailEntry("a", Entry(MailType::announce, true));
  EXPECT_FALSE(mail.HasMailUnreadByType(MailType::announce));
  EXPECT_FALSE(mail.HasMailUnread());
  mail.UpdateMailEntry("b", Entry(MailType::system, false));
  EXPECT_TRUE(mail.HasMailUnread());
  EXPECT_TRUE(mail.HasMailUnreadByType(MailType::system));
  EXPECT_FALSE(mail.HasMailUnreadByType(MailType::friend_));
  EXPECT_FALSE(mail.HasMailUnreadByType(static_cast<MailType>(9)));

  mail.UpdateMailEntry("b", Entry(MailType::system, true));  // read: replaced in place
  EXPECT_FALSE(mail.HasMailUnread());
  EXPECT_EQ(mail.mailDatas().At(MailType::system).size(), 1u);

  mail.UpdateMailEntry("c", Entry(static_cast<MailType>(9), false));  // unknown type: ignored
  mail.UpdateMailEntry("d", Entry(MailType{}, false));
  EXPECT_FALSE(mail.HasMailUnread());

  mail.RemoveMailEntry(MailType::system, "b");
  mail.RemoveMailEntry(MailType::system, "b");        // absent: no effect
  mail.RemoveMailEntry(MailType::friend_, "a");       // wrong type: no effect
  mail.RemoveMailEntry(static_cast<MailType>(9), "a");
  EXPECT_TRUE(mail.mailDatas().At(MailType::system).empty());
  EXPECT_TRUE(mail.mailDatas().At(MailType::announce).ContainsKey("a"));

  mail.ClearMailDatas();
  EXPECT_EQ(mail.mailDatas().size(), 3u);
  EXPECT_TRUE(mail.mailDatas().At(MailType::announce).empty());
}

TEST_F(MailTest, DeleteRequestsSendNothingForNothingAndOneRequestOtherwise) {
  Run(mail.DeleteExpiredMails({}));
  Run(mail.DeleteExpiredMail(""));
  EXPECT_TRUE(server->rpcCalls.empty());

  server->rpcResult = false;  // a refused delete changes nothing on the client
  mail.UpdateMailEntry("x", Entry(MailType::system, false));
  Run(mail.DeleteExpiredMails({"x", "y"}));
  Run(mail.DeleteExpiredMail("z"));
  ASSERT_EQ(server->rpcCalls.size(), 2u);
  EXPECT_EQ(Uuids(server->rpcCalls[0].second), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(Uuids(server->rpcCalls[1].second), (std::vector<std::string>{"z"}));
  EXPECT_TRUE(mail.mailDatas().At(MailType::system).ContainsKey("x"));
}

}  // namespace
}  // namespace Lumaville::test
