// The mailbox: the tabs and their dots, reading (one, all, the 100 limit), claiming (one, all, the
// expired mail dropped without a request, the bag), deleting (what may go, the detail), the expiry
// and date texts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/enum_names.hpp"
#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/system_language.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "mail/mail_panel.hpp"
#include "mail/mobile_schedule_notification.hpp"
#include "mail/noti_point_controller.hpp"
#include "ui/items/reward_item_views.hpp"
#include "player/mail.hpp"
#include "services/device/device_clock.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// Drives the real mail panel through its buttons and bulk actions against a fake server that
// records each RPC and answers a frame later. Tests put entries straight into Mail::Current(),
// open the panel, press something, let a few frames pass with Settle, and then compare the
// recorded requests with the cards, the tabs' dots and the detail. Entries should be added before
// Open so that the first tab is built from them. All times hang on this one fixed moment, noon at
// offset zero, which serves as server time and, moved to +07:00, as the device's clock.
const lv::DateTimeOffset kMailNow(2026, 12, 28, 12, 0, 0, lv::TimeSpan());

// Stands in for the mail server. Both RPC methods note the call before they suspend for a frame,
// so a request is counted even while its answer is pending. With fail set, the first kind answers
// false and the second answers nullopt.
class FakeMailServer final : public IMailServer {
 public:
  // Procedure names with their parsed payloads, in the order sent. Tests rely on its size to prove
  // that an action sent nothing, so ListMails stays out of it.
  std::vector<std::pair<std::string, MailPayload>> calls;
  bool fail = false;
  // Names no mails, so a mail that turns claimed after this answer was marked by the client
  // itself.
  std::string claimAnswer = R"({"playerInfo":null,"rewardSet":{},"mails":[]})";

  // An empty page: the mails in these tests come from UpdateMailEntry, not from a listing.
  Task<StoragePage> ListMails(std::int32_t, std::string) override { co_return StoragePage{}; }
  Task<bool> SendRpcAsync(std::string rpcName, std::string payload) override {
    calls.emplace_back(rpcName, lv::json::Parse<MailPayload>(payload));
    co_await lv::engine::NextFrame();
    co_return !fail;
  }
  Task<std::optional<std::string>> SendAndReceiveRpcAsync(std::string rpcName, std::string payload) override {
    calls.emplace_back(rpcName, lv::json::Parse<MailPayload>(payload));
    co_await lv::engine::NextFrame();
    if (fail) co_return std::nullopt;
    co_return rpcName == "mail_claim" ? claimAnswer : std::string("[]");
  }
};

// Builds an unread, unclaimed mail by default. A larger sentHoursAgo means an older mail and so a
// lower row. The expiry counts from kMailNow and not from the sending time: 5 hours ago with 10
// days left still expires 10 days after kMailNow.
MailEntry Mail_(MailType type, int sentHoursAgo, std::vector<MailAttachment> attachments = {}, bool read = false,
                double daysLeft = 10) {
  MailEntry mail;
  mail.category = type;
  mail.subject = "subject";
  mail.sender = "Bruno";
  mail.attachments = std::move(attachments);
  mail.isReaded = read;
  mail.sendedAt = kMailNow.AddHours(-sentHoursAgo);
  mail.expiredAt = kMailNow.AddDays(daysLeft);
  return mail;
}

// One currency attachment. An unclaimed mail carrying it counts as claimable, which decides
// between the claim and the delete button and keeps the mail out of a delete-all.
MailAttachment Coins(std::int64_t amount) {
  MailAttachment a;
  a.rewardClass = "currency";
  a.itemId = "currency01";
  a.amount = amount;
  return a;
}

class MailboxTest : public lv::test::EngineFixture {
 protected:
  // Resets the singletons before installing the controller, so it starts with no status or
  // listener of an earlier test. The fake is shared with MailServer, which lets a test read its
  // calls and switch it to failing while the panel uses it.
  MailboxTest() : store_(dataDir.Path()) {
    TimeUtils::SetServerTime(kMailNow);
    Mail::ResetForTests();
    server = std::make_shared<FakeMailServer>();
    MailServer::Set(server);
    NotiPoint::ResetForTests();
    NotiPointController::ResetForTests();
    NotiPointController::Install();
    auto clock = std::make_shared<lv::services::device::LocalDeviceClock>();
    // The same instant seen at +07:00: noon becomes 19:00. Dates on the cards follow this offset,
    // so they do not depend on the zone of the machine running the test.
    clock->Set(kMailNow.ToOffset(lv::TimeSpan::FromHours(7)));
    MobileScheduleNotification::Instance().SetDeviceClock(clock);
    // The same short units in both languages keep the expected texts, such as "2 d 3 h 4 m",
    // independent of the current language.
    for (auto language : {lv::engine::SystemLanguage::Thai, lv::engine::SystemLanguage::English}) {
      LocalizationSystem::SetTable(language, {{"timeUnit_day", "d"}, {"timeUnit_hour", "h"}, {"timeUnit_minute", "m"}});
    }
  }
  // Undoes the global state the constructor set. The popup is hidden too, since a test may stop
  // with one open and others check that none is showing.
  ~MailboxTest() override {
    MailServer::Set(nullptr);
    Mail::ResetForTests();
    NotiPoint::ResetForTests();
    NotiPointController::ResetForTests();
    MobileScheduleNotification::Instance().SetDeviceClock(nullptr);
    LocalizationSystem::ResetForTests();
    TimeUtils::ResetForTests();
    NavigatorState::HideAlertPopup();
  }

  // Builds the panel from its template and initialises it by hand. It opens on the friend tab, so
  // tests of system mail switch tabs first.
  MailPanel* Open() {
    lv::engine::GameObject* root = MailPanel::BuildTemplate();
    auto* panel = root->GetComponent<MailPanel>();
    panel->Init();
    return panel;
  }
  template <class T>
  void Run(T&& task) {
    ASSERT_TRUE(RunUntilCompleted(task));
  }
  // The fake takes one frame to answer; the further ticks leave room for the panel to take the
  // answer in and redraw.
  void Settle() { Ticks(5); }
  // Reads the keys from the data of the whole tab, in row order, and not from the card objects,
  // which exist only for the rows in view.
  static std::vector<std::string> Keys(const MailPanel& panel) {
    std::vector<std::string> keys;
    for (const MailCardData& card : panel.CardDatas()) keys.push_back(card.key);
    return keys;
  }

  std::shared_ptr<FakeMailServer> server;

 private:
  // Being a member, it is destroyed after the destructor's body has run, so the local save store
  // is still there during the resets.
  lv::test::ScopedLocalSaveStore store_;
};

TEST_F(MailboxTest, TabsShowTheirKindNewestFirstWithTheirDots) {
  Mail::Current().UpdateMailEntry("old", Mail_(MailType::friend_, 5));
  // Read and newer than the unread "old": it must come first in the list, and the friend dot must
  // still light for the other one.
  Mail::Current().UpdateMailEntry("new", Mail_(MailType::friend_, 1, {}, true));
  Mail::Current().UpdateMailEntry("sys", Mail_(MailType::system, 2, {}, true));
  Mail::Current().UpdateMailEntry("news", Mail_(MailType::announce, 3, {Coins(5)}));
  MailPanel* panel = Open();
  EXPECT_EQ(panel->CurrentMailType(), MailType::friend_);
  EXPECT_EQ(Keys(*panel), (std::vector<std::string>{"new", "old"}));
  EXPECT_EQ(panel->Cards()[0]->title->text(), "subject : Bruno");  // friend mail names its sender
  std::vector<bool> dots;
  for (const auto& tab : panel->Tabs()) dots.push_back(tab.notiPoint->IsShown());
  // The tabs run friend, system, announce: "old" and "news" are unread, while the only system mail
  // has been read.
  EXPECT_EQ(dots, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(panel->DeleteAllShown());

  panel->OnClickMailMenu(MailType::announce);
  // The chosen tab is white, the others in the colour of a tab not chosen, each label dark on it.
  for (const auto& tab : panel->Tabs()) {
    const lv::engine::Color face = tab.button->GetComponent<lv::engine::ui::Image>()->color();
    const bool white = face.r > 0.99f && face.g > 0.99f && face.b > 0.99f;
    EXPECT_EQ(white, tab.type == MailType::announce) << lv::EnumName(tab.type);
    EXPECT_LT(tab.label->color().r, 0.5f) << lv::EnumName(tab.type);
  }
  EXPECT_FALSE(panel->DeleteAllShown());
  ASSERT_EQ(panel->Cards().size(), 1u);
  // Unclaimed coins put the claim button on the card in place of the delete button.
  EXPECT_TRUE(panel->Cards()[0]->claim->gameObject()->activeSelf());
  EXPECT_FALSE(panel->Cards()[0]->remove->gameObject()->activeSelf());
  EXPECT_EQ(panel->Cards()[0]->title->text(), "subject");
  EXPECT_EQ(panel->Cards()[0]->date->text(), "28 Dec 2026");  // 15:00 at the device's +07:00
  ASSERT_NE(panel->emptyLabel, nullptr);
  EXPECT_FALSE(panel->emptyLabel->gameObject()->activeSelf()) << "a tab with mail says it has none";

  // An empty tab says so; its bulk buttons do nothing and ask nothing.
  Mail::Current().RemoveMailEntry(MailType::system, "sys");
  panel->OnClickMailMenu(MailType::system);
  EXPECT_TRUE(panel->emptyLabel->gameObject()->activeSelf());
  EXPECT_EQ(panel->emptyLabel->text(), LocalizationSystem::GetText("mail_empty"));
  panel->ReadAllMail();
  panel->ClaimAllMail();
  panel->DeleteAllMail();
  Settle();
  EXPECT_TRUE(server->calls.empty());
  // Delete all normally asks first; with nothing to delete even the question must stay away.
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

TEST_F(MailboxTest, SelectingReadsOnceAndReadAllTakesTheFirstHundredUnread) {
  // Mail i was sent i + 1 hours ago, so the row order is m0, m1 and so on to m129. The oldest is
  // 130 hours old and none has expired.
  for (int i = 0; i < 130; ++i) Mail::Current().UpdateMailEntry("m" + std::to_string(i), Mail_(MailType::system, i + 1));
  MailPanel* panel = Open();
  panel->OnClickMailMenu(MailType::system);
  panel->Cards()[0]->select->onClick.Invoke();
  Settle();
  ASSERT_EQ(server->calls.size(), 1u);
  EXPECT_EQ(server->calls[0].first, "mail_read");
  // The request names the pressed mail alone, though 129 others in the tab are unread.
  EXPECT_EQ(server->calls[0].second.uuids, (std::vector<std::string>{"m0"}));
  EXPECT_TRUE(Mail::Current().mailDatas().Find(MailType::system)->Find("m0")->isReaded);
  EXPECT_EQ(panel->Detail().CurrentShowMailKey(), "m0");
  EXPECT_TRUE(panel->Cards()[0]->Data().isSelect);

  // Read already: shown again without a request.
  panel->Cards()[0]->select->onClick.Invoke();
  Settle();
  EXPECT_EQ(server->calls.size(), 1u);

  panel->ReadAllMail();
  Settle();
  ASSERT_EQ(server->calls.size(), 2u);
  // With m0 read, 129 mails are unread. One press takes the newest 100, m1 to m100, and leaves
  // m101 to m129, which are the 29 that keep the dot on.
  ASSERT_EQ(server->calls[1].second.uuids.size(), 100u);
  EXPECT_EQ(server->calls[1].second.uuids.front(), "m1");
  EXPECT_EQ(panel->Detail().CurrentShowMailKey(), "m0") << "the shown mail stays";
  EXPECT_TRUE(panel->Tabs()[1].notiPoint->IsShown()) << "29 mails are still unread";

  // A failed read changes nothing.
  server->fail = true;
  panel->ReadAllMail();
  Settle();
  // The second press would have covered the remaining 29, m129 being the last of them. The server
  // refused, so the mail must not be marked as read locally.
  EXPECT_FALSE(Mail::Current().mailDatas().Find(MailType::system)->Find("m129")->isReaded);
}

TEST_F(MailboxTest, ClaimAllDropsExpiredMailLocallyAndClaimsTheRestInOneRequest) {
  Mail::Current().UpdateMailEntry("gift", Mail_(MailType::system, 1, {Coins(10)}));
  Mail::Current().UpdateMailEntry("plain", Mail_(MailType::system, 2));
  // Claimed and read, with its coins still listed: claim all has to go by the claimed mark and not
  // by the attachments.
  MailEntry done = Mail_(MailType::system, 3, {Coins(1)}, true);
  done.isClaimed = true;
  Mail::Current().UpdateMailEntry("done", done);
  // One day left, while the others have ten. Moving the clock on by a day and five minutes
  // therefore expires this one alone, five minutes ago.
  Mail::Current().UpdateMailEntry("late", Mail_(MailType::system, 4, {Coins(3)}, false, 1));
  MailPanel* panel = Open();
  panel->OnClickMailMenu(MailType::system);
  // The late mail expires while the tab is shown: its card counts the time since and still offers
  // its claim.
  TimeUtils::SetServerTime(kMailNow.AddDays(1).AddMinutes(5));
  panel->RefreshMailCard("");
  ASSERT_EQ(panel->Cards().size(), 4u);
  EXPECT_EQ(panel->Cards()[3]->expire->text(), "0 d 0 h 5 m");
  EXPECT_TRUE(panel->Cards()[3]->claim->gameObject()->activeSelf());

  panel->ClaimAllMail();
  Settle();
  ASSERT_EQ(server->calls.size(), 1u);
  EXPECT_EQ(server->calls[0].first, "mail_claim");
  // "plain" goes along although it has no attachments. "done" is left out because it is claimed
  // already, and "late" because it has expired.
  EXPECT_EQ(server->calls[0].second.uuids, (std::vector<std::string>{"gift", "plain"}));
  const auto& system = *Mail::Current().mailDatas().Find(MailType::system);
  EXPECT_EQ(system.Find("late"), nullptr) << "dropped without a request";
  // The fake's answer lists no mails, so these marks come from the client's own update after the
  // successful claim.
  EXPECT_TRUE(system.Find("gift")->isClaimed);
  EXPECT_TRUE(system.Find("plain")->isClaimed);
  EXPECT_FALSE(system.Find("gift")->isReaded) << "claiming does not read";
  // "done" stays in the list: claiming removes the expired mail and keeps those claimed earlier.
  EXPECT_EQ(Keys(*panel), (std::vector<std::string>{"gift", "plain", "done"}));
  EXPECT_TRUE(panel->Cards()[0]->remove->gameObject()->activeSelf()) << "claimed: it may go now";

  // Everything claimed: no request.
  panel->ClaimAllMail();
  Settle();
  EXPECT_EQ(server->calls.size(), 1u);
}

TEST_F(MailboxTest, DeletingLeavesClaimableMailAndClearsTheShownOne) {
  // Its unclaimed coins protect it: neither the card's delete button nor delete all may remove it.
  Mail::Current().UpdateMailEntry("keep", Mail_(MailType::friend_, 1, {Coins(1)}));
  Mail::Current().UpdateMailEntry("a", Mail_(MailType::friend_, 2, {}, true));
  Mail::Current().UpdateMailEntry("b", Mail_(MailType::friend_, 3, {}, true));
  MailPanel* panel = Open();
  // A card's delete press on claimable mail is ignored (its delete button is hidden too).
  EXPECT_FALSE(panel->Cards()[0]->remove->gameObject()->activeSelf());
  // "a" is read already, so showing it sends no request, and the single call counted below is the
  // deletion of "b".
  panel->Cards()[1]->select->onClick.Invoke();  // "a" shown
  Settle();
  // A card's own delete sends its request at once, without the question that delete all asks.
  panel->Cards()[2]->remove->onClick.Invoke();  // "b": another single mail, the detail stays
  Settle();
  ASSERT_EQ(server->calls.size(), 1u);
  EXPECT_EQ(server->calls[0].second.uuids, (std::vector<std::string>{"b"}));
  EXPECT_EQ(panel->Detail().CurrentShowMailKey(), "a");
  EXPECT_EQ(Keys(*panel), (std::vector<std::string>{"keep", "a"}));

  panel->DeleteAllMail();
  ASSERT_TRUE(NavigatorState::IsPopupShowing()) << "delete all asks first";
  // The request leaves only after the confirmation: "b" was call one, and this deletion becomes
  // call two.
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  Settle();
  ASSERT_EQ(server->calls.size(), 2u);
  EXPECT_EQ(server->calls[1].first, "mail_delete");
  // Of the two mails left, "keep" is still claimable, so only "a" is sent.
  EXPECT_EQ(server->calls[1].second.uuids, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(panel->Detail().CurrentShowMailKey().empty()) << "the shown mail went";
  EXPECT_EQ(Keys(*panel), (std::vector<std::string>{"keep"}));
}

TEST_F(MailboxTest, TheExpiryTextCountsDownBelowThirtyDays) {
  struct Case {
    // Time from kMailNow to the expiry; a negative value means the mail has already expired.
    lv::TimeSpan left;
    std::string text;
  };
  // The limit is exact: 30 days left gives no text, and one minute less gives "29 d 23 h 59 m".
  // Past the expiry the text shows the time since without a sign, so two hours late reads "0 d 2 h
  // 0 m".
  const Case cases[] = {
      {lv::TimeSpan::FromDays(30), ""},
      {lv::TimeSpan::FromDays(31), ""},
      {lv::TimeSpan::FromDays(29) + lv::TimeSpan::FromHours(23) + lv::TimeSpan::FromMinutes(59), "29 d 23 h 59 m"},
      {lv::TimeSpan::FromDays(2) + lv::TimeSpan::FromHours(3) + lv::TimeSpan::FromMinutes(4), "2 d 3 h 4 m"},
      {lv::TimeSpan::FromHours(-2), "0 d 2 h 0 m"},
  };
  for (const Case& c : cases) {
    // The text is measured against the server time, which the fixture has set to kMailNow.
    EXPECT_EQ(MailDetail::GetExpirationText(kMailNow + c.left), c.text) << c.text;
  }
}

TEST_F(MailboxTest, TheCardListRecyclesItsCardsAndShowsAttachmentsAsItems) {
  // Seven attachments on the newest mail: six items on its card, seven in the detail, which scrolls.
  std::vector<MailAttachment> seven;
  // The amounts run from 1 to 7, so an item's number tells which attachment it shows.
  for (int i = 1; i <= 7; ++i) seven.push_back(Coins(i));
  Mail::Current().UpdateMailEntry("m0", Mail_(MailType::system, 0, seven));
  std::vector<MailAttachment> six(seven.begin(), seven.begin() + 6);
  Mail::Current().UpdateMailEntry("m1", Mail_(MailType::system, 1, six, true));
  // Mails 2 to 29 carry nothing, so items seen on one of their cards could only be left over from
  // the mail the card showed before.
  for (int i = 2; i < 30; ++i) Mail::Current().UpdateMailEntry("m" + std::to_string(i), Mail_(MailType::system, i));
  MailPanel* panel = Open();
  panel->OnClickMailMenu(MailType::system);
  ASSERT_EQ(panel->CardDatas().size(), 30u);
  // A snapshot of pooled cards. Once the list scrolls, a card may stand for another mail, so the
  // steps after ShowCard use the pointer it returns and not this list.
  const std::vector<MailCard*> shown = panel->Cards();
  ASSERT_FALSE(shown.empty());
  EXPECT_LT(shown.size(), 30u) << "cards only for the rows in view";
  EXPECT_EQ(shown[0]->Data().key, "m0");
  // The card stops at six of the seven attachments; the detail further down shows them all.
  EXPECT_EQ(shown[0]->RewardItems().size(), 6u);
  EXPECT_EQ(shown[0]->RewardItems()[0]->valueText->text(), "1");
  EXPECT_EQ(shown[0]->StatusIconName(), "icon_mail_idle");
  EXPECT_FALSE(shown[0]->IsReadShown());
  EXPECT_EQ(shown[1]->StatusIconName(), "icon_mail_read");
  EXPECT_TRUE(shown[1]->IsReadShown());
  // The last mail comes into view on a reused card, which shows only that mail.
  MailCard* last = panel->ShowCard(29);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Data().key, "m29");
  EXPECT_TRUE(last->RewardItems().empty());
  EXPECT_EQ(panel->ShowCard(30), nullptr);
  // The first card again, selected: read, and its seven items in the detail.
  MailCard* first = panel->ShowCard(0);
  ASSERT_NE(first, nullptr);
  first->select->onClick.Invoke();
  Settle();
  EXPECT_EQ(panel->Detail().CurrentShowMailKey(), "m0");
  EXPECT_EQ(panel->Detail().rewardObjects.size(), 7u);
  EXPECT_TRUE(panel->Detail().rewardScrollable);
  // Fetched again after the read, so that the checks look at the card now showing row 0.
  first = panel->ShowCard(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsSelectShown());
  EXPECT_TRUE(first->IsReadShown()) << "refreshed in place after the read";
  // "m1" was created as read and has exactly six attachments, the most the detail holds without
  // scrolling.
  panel->ShowCard(1)->select->onClick.Invoke();
  Settle();
  EXPECT_EQ(panel->Detail().rewardObjects.size(), 6u);
  EXPECT_FALSE(panel->Detail().rewardScrollable) << "six fit";
  // Two mails were selected, yet the one request is the read of "m0".
  EXPECT_EQ(server->calls.size(), 1u) << "a read mail is shown without a request";
}

// A card is one face: its claim or delete button lies on it, not beside it, and its read shade and
// selected light lie over it without taking the taps meant for it.
TEST_F(MailboxTest, ACardsButtonsLieOnItsFaceAndItsLooksLetTapsThrough) {
  // One mail of each kind, so that both the claim and the delete button are measured.
  Mail::Current().UpdateMailEntry("gift", Mail_(MailType::system, 1, {Coins(5)}));
  Mail::Current().UpdateMailEntry("note", Mail_(MailType::system, 2, {}, true));
  MailPanel* panel = Open();
  panel->OnClickMailMenu(MailType::system);
  // World rectangle of a component. Corners 0 and 2 lie opposite each other and serve as its
  // minimum and maximum. The cast requires a part that sits on a RectTransform.
  const auto box = [](const lv::engine::Component* part) {
    lv::engine::Vector3 c[4];
    lv::engine::ui::RectTransformUtility::GetWorldCorners(
        static_cast<const lv::engine::RectTransform*>(part->transform()), c);
    return lv::engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  };
  // Allows half a unit on each side, so rounding in the layout does not fail the test.
  const auto within = [](const lv::engine::Rect& inner, const lv::engine::Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
  };
  const std::vector<MailCard*> cards = panel->Cards();
  ASSERT_GE(cards.size(), 2u);
  for (MailCard* card : {cards[0], cards[1]}) {
    SCOPED_TRACE(card->Data().key);
    // "gift" has unclaimed coins and offers its claim; "note" is read and empty and offers its
    // delete button.
    lv::engine::ui::Button* shown = card->Data().key == "gift" ? card->claim.Get() : card->remove.Get();
    ASSERT_TRUE(shown != nullptr && shown->gameObject()->activeSelf());
    const lv::engine::Rect face = box(card->select.Get());
    EXPECT_TRUE(within(box(shown), face)) << "the button beside the card's face";
    // Both looks are checked on both cards, whether or not the card's state shows them at the
    // moment.
    for (lv::engine::GameObject* look : {card->readBackground.Get(), card->selectedMarker.Get()}) {
      const auto* image = look->GetComponent<lv::engine::ui::Image>();
      ASSERT_NE(image, nullptr);
      EXPECT_FALSE(image->raycastTarget()) << look->name() << " takes the card's taps";
      // A later sibling is drawn over an earlier one, so a look must come after the face to be
      // visible.
      EXPECT_GT(look->transform()->GetSiblingIndex(), card->select->transform()->GetSiblingIndex())
          << look->name() << " hides under the face";
    }
  }
}

TEST_F(MailboxTest, TheAttachmentStripShowsOnlyWithTheShownMailsAttachments) {
  // All three mails are read, so selecting them sends nothing. "gift" is unclaimed and survives
  // the delete-all, which leaves "note" and "old" as the two that go.
  Mail::Current().UpdateMailEntry("gift", Mail_(MailType::system, 1, {Coins(5)}, true));
  Mail::Current().UpdateMailEntry("note", Mail_(MailType::system, 2, {}, true));
  Mail::Current().UpdateMailEntry("old", Mail_(MailType::system, 3, {}, true));
  MailPanel* panel = Open();
  panel->OnClickMailMenu(MailType::system);
  // Looks the state up anew at each call, so it can be asked after every step.
  const auto strip = [panel] { return panel->Detail().rewardScrollRect->gameObject()->activeSelf(); };
  EXPECT_FALSE(strip()) << "no mail shown";
  struct Case {
    std::size_t card;
    bool shown;
  };
  // Rows are newest first: 0 is "gift" and 1 is "note". Coming back to "gift" shows that the strip
  // returns after having been hidden.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{0, true}}) {
    panel->ShowCard(c.card)->select->onClick.Invoke();
    Settle();
    EXPECT_EQ(strip(), c.shown) << panel->Detail().CurrentShowMailKey();
  }
  // Two mails deleted empty the detail, the shown one with its coins kept.
  panel->DeleteAllMail();
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  Settle();
  // Unlike the deletion of one other mail, which leaves the detail alone, this one clears it
  // although "gift" still exists. The strip has to go with it.
  EXPECT_TRUE(panel->Detail().CurrentShowMailKey().empty());
  EXPECT_FALSE(strip()) << "the emptied detail keeps no strip";
}

}  // namespace
}  // namespace Lumaville
