// The server's notifications: one at a time in arrival order (a slow handler holds back the next),
// a handler that fails skips only its own notification, codes without a handler are looked up once,
// and the mail and megaphone handlers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "localization/localization_system.hpp"
#include "social/chat/megaphone_handle.hpp"
#include "mail/mail_town.hpp"
#include "mail/noti_point_controller.hpp"
#include "mail/server_notification_receiver.hpp"
#include "minigame/selfie_area.hpp"
#include "player/mail.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// The fixture sets this as the server's time, so a mail's fate follows from its expiry relative to
// it: an expiry equal to it counts as expired, while one three days later is still alive.
const lv::DateTimeOffset kNoticeNow(2026, 12, 28, 12, 0, 0, lv::TimeSpan());

// Holds each delete until released.
class SlowMailServer final : public IMailServer {
 public:
  std::vector<std::string> deletes;
  bool released = false;
  Task<StoragePage> ListMails(std::int32_t, std::string) override { co_return StoragePage{}; }
  // Every RPC is recorded as a delete, whatever its first argument, and before the wait begins, so
  // a test can count a delete that has not been answered yet.
  Task<bool> SendRpcAsync(std::string, std::string payload) override {
    deletes.push_back(payload);
    // The predicate reads the flag through a pointer into this object, so the server has to
    // outlive each wait; TearDown releases and ticks before the server is dropped.
    const bool* flag = &released;
    co_await lv::engine::WaitUntil([flag] { return *flag; });
    co_return true;
  }
};

std::string MailNotice(const std::string& uuid, const lv::DateTimeOffset& expiredAt, MailType type = MailType::system) {
  MailEntry mail;
  mail.category = type;
  mail.subject = "Hi";
  mail.sendedAt = kNoticeNow;
  mail.expiredAt = expiredAt;
  // The uuid is pasted in unescaped, so it must hold no quotes or backslashes. MailNotice("old",
  // t) gives {"uuid":"old","mail":{...}}.
  return R"({"uuid":")" + uuid + R"(","mail":)" + lv::json::WriteText(mail) + "}";
}

class ServerNotificationTest : public lv::test::EngineFixture {
 protected:
  ServerNotificationTest() : store_(dataDir.Path()) {
    TimeUtils::SetServerTime(kNoticeNow);
    Mail::ResetForTests();
    server = std::make_shared<SlowMailServer>();
    MailServer::Set(server);
    NotiPoint::ResetForTests();
    NotiPointController::ResetForTests();
    ServerNotificationReceiver::ResetForTests();
    MegaphoneHandle::ResetForTests();
  }
  void TearDown() override {
    // The held requests end before the engine goes.
    server->released = true;
    Ticks(3);
    EngineFixture::TearDown();
  }
  ~ServerNotificationTest() override {
    // A handler set by one test stays in this shared table, as the selfie test's does, so the
    // table is replaced by a fresh one.
    MailTown::Own().notifications = NotificationKinds();
    ServerNotificationReceiver::ResetForTests();
    MailServer::Set(nullptr);
    Mail::ResetForTests();
    NotiPointController::ResetForTests();
    MegaphoneHandle::ResetForTests();
    TimeUtils::ResetForTests();
  }
  static ServerNotificationReceiver& Receiver() { return ServerNotificationReceiver::Instance(); }
  // Looks in the system mails alone, which is MailNotice's default type; a missing list counts as
  // having no mail.
  static bool HasMail(const std::string& id) {
    const auto* system = Mail::Current().mailDatas().Find(MailType::system);
    return system && system->Find(id) != nullptr;
  }

  std::shared_ptr<SlowMailServer> server;

 private:
  lv::test::ScopedLocalSaveStore store_;
};

TEST_F(ServerNotificationTest, ASlowHandlerHoldsBackTheNotificationsBehindIt) {
  // A mail that expires exactly now is deleted on the server, not added.
  Receiver().Enqueue(1003, "", MailNotice("old", kNoticeNow));
  Receiver().Enqueue(1003, "", MailNotice("new", kNoticeNow.AddDays(3)));
  Ticks(3);
  // The delete of the first mail has started but cannot finish while released is false. The second
  // mail is alive for three more days and would be added at once if its handler ran, so its
  // absence shows the queue waiting.
  EXPECT_EQ(server->deletes.size(), 1u);
  EXPECT_FALSE(HasMail("old"));
  EXPECT_FALSE(HasMail("new")) << "waits for the delete before it";
  // Setting the flag wakes nothing by itself: ticks must follow so that the wait polls it, the
  // first handler returns and the second one runs.
  server->released = true;
  Ticks(3);
  EXPECT_TRUE(HasMail("new"));
  EXPECT_FALSE(Receiver().IsProcessing());
  EXPECT_TRUE(NotiPointController::Instance().HasNotificationNow(NotiCategory::mail));
}

TEST_F(ServerNotificationTest, BadContentFailsOnlyItsOwnHandler) {
  // The bad notices stand ahead of the good one, so the last mail arrives just when the queue
  // survives them.
  Receiver().Enqueue(-1, "user-1", "not json");
  Receiver().Enqueue(1003, "", R"({"uuid":"x"})");  // no mail: nothing
  Receiver().Enqueue(1003, "", MailNotice("fine", kNoticeNow.AddDays(1)));
  Ticks(3);
  EXPECT_TRUE(HasMail("fine"));
  EXPECT_FALSE(HasMail("x"));
}

TEST_F(ServerNotificationTest, CodesWithoutAHandlerAreLookedUpOnce) {
  for (int code : {1010, -6, -7, 1001, 1002, 1010, -7}) Receiver().Enqueue(code, "", "{}");
  Ticks(3);
  // Seven notifications carry five distinct codes, since 1010 and -7 come twice. The count is read
  // before the direct lookups below so that these cannot change it.
  EXPECT_EQ(Receiver().CachedCodeCount(), 5u);
  EXPECT_EQ(Receiver().GetNotificationHandle(1010), nullptr);
  EXPECT_NE(Receiver().GetNotificationHandle(1003), nullptr);
}

TEST_F(ServerNotificationTest, TheMegaphoneReachesTheLastRegisteredDisplay) {
  std::vector<std::string> first;
  std::vector<std::string> second;
  MegaphoneHandle::AddOnReceiveMegaphone([&](std::string, std::string message, bool) { first.push_back(message); });
  MegaphoneHandle::AddOnReceiveMegaphone([&](std::string name, std::string message, bool rich) {
    second.push_back(name + ": " + message + (rich ? " (rich)" : ""));
  });
  Receiver().Enqueue(1005, "u", R"({"SenderUsername":"Albina","SenderUserId":"u","Message":"Hello town"})");
  Ticks(2);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, (std::vector<std::string>{"Albina: Hello town"}));
}

TEST_F(ServerNotificationTest, TheSelfieSpotsFollowTheNotificationThatReads) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> expected;
  };
  // The rows share one list of spots and depend on their order: the first fills it with f1 and f2,
  // the next three must leave that untouched, and the last clears it.
  const Case cases[] = {
      {"new spots replace the old", R"({"furnituresUid":["f1","f2"]})", {"f1", "f2"}},
      {"an empty text changes nothing", "", {"f1", "f2"}},
      {"a text that does not read changes nothing", "not json", {"f1", "f2"}},
      {"a wrong shape changes nothing", R"({"furnituresUid":"f3"})", {"f1", "f2"}},
      {"an empty list is applied as received", R"({"furnituresUid":[]})", {}},
  };
  SelfieArea::ResetForTests();
  // The minigames' handler, as the composition root hands it to the mail.
  MailTown::Own().notifications.Set(NotificationCode::SelfiePointUpdate, &SelfieArea::HandleNotification);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Receiver().Enqueue(1004, "", c.content);
    Ticks(2);
    EXPECT_EQ(SelfieArea::ActiveSelfieFurnitureIds(), c.expected);
  }
  SelfieArea::ResetForTests();
}

TEST_F(ServerNotificationTest, AKickAndASoftBanLeaveOnlyTheWayBackToTheTitle) {
  struct Case {
    int code;
    const char* title;
    const char* message;
  };
  for (const Case& c : {Case{1101, "", "notify_on_being_kick"}, Case{1102, "account_banned_title", "account_banned"}}) {
    SCOPED_TRACE(c.code);
    // Without this reset the popup left by code 1101 would still be showing and could pass the
    // check for code 1102.
    NavigatorState::ResetForTests();
    Receiver().Enqueue(c.code, "", "{}");
    Ticks(3);
    ASSERT_TRUE(NavigatorState::IsPopupShowing());
    const UIAlertPopupData& shown = NavigatorState::AlertPopup().alertPopupData();
    EXPECT_FALSE(shown.canClose);
    EXPECT_TRUE(shown.cancel.empty()) << "one way out";
    EXPECT_EQ(shown.message, LocalizationSystem::GetText(c.message));
    EXPECT_EQ(shown.confirm, LocalizationSystem::GetText("game_setting_return_to_title"));
    // A first character of zero means an empty title, which is expected as an empty string and not
    // looked up as a text key.
    EXPECT_EQ(shown.title, *c.title != 0 ? LocalizationSystem::GetText(c.title) : std::string());
    EXPECT_TRUE(static_cast<bool>(shown.OnConfirm));
    EXPECT_FALSE(Receiver().IsProcessing()) << "the handler does not wait for the player";
  }
  NavigatorState::ResetForTests();
}

}  // namespace
}  // namespace Lumaville
