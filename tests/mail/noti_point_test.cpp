// The badges: the seen-ids rule over the local save, stored statuses against evaluations, the
// status pushes to the dots that follow a category, and the seen lists kept across a restart.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/enum_names.hpp"
#include "base/json/json.hpp"
#include "dialog/manual/manual_badge.hpp"
#include "engine/game_object.hpp"
#include "mail/mail_town.hpp"
#include "mail/noti_point_category.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/trophy.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {
namespace {

using Ids = std::vector<std::string>;

class NotiPointTest : public lv::test::EngineFixture {
 protected:
  NotiPointTest() : store_(dataDir.Path()) {
    NotiPoint::ResetForTests();
    NotiPointController::ResetForTests();
    PlayerData::Inventory.ResetForTests();
    NotiPointController::Install();
    Controller().SetData();
    // The manual's badge, as the client hands it to the mail.
    ManualBadge::HandTo(MailTown::Own());
  }
  ~NotiPointTest() override {
    MailTown::Own().Set(NotiCategory::manual, nullptr);
    NotiPoint::ResetForTests();
    NotiPointController::ResetForTests();
    PlayerData::Inventory.ResetForTests();
  }

  static NotiPointController& Controller() { return NotiPointController::Instance(); }
  static Ids Saved(NotiCategory category) { return Controller().Data().GetNotiSaveData(category); }
  static void SetCareers(const Ids& careerIds) {
    auto jobs = std::make_shared<lv::OrderedMap<std::string, ExpData>>();
    for (const auto& id : careerIds) (*jobs)[id] = ExpData{};
    PlayerData::LevelAndExp.Init(ExpData{}, jobs);
  }
  // A badge on a button's object with its red dot as a child.
  NotiPoint* Dot(std::vector<NotiCategory> categories, bool addEvent) {
    auto* go = lv::engine::GameObject::Create("Button", nullptr);
    auto* badge = go->AddComponent<NotiPoint>();
    badge->dot = lv::engine::GameObject::Create("Dot", go->transform());
    badge->SetDataNotiPoint(std::move(categories), addEvent);
    return badge;
  }

 private:
  lv::test::ScopedLocalSaveStore store_;
};

TEST_F(NotiPointTest, TheSeenIdsRuleSavesPrunesAndCompares) {
  struct Case {
    const char* what;
    Ids saved;  // written first (empty: nothing saved)
    Ids current;
    bool hasNotiOnEmpty;
    bool expected;
    Ids savedAfter;
  };
  const Case cases[] = {
      {"nothing current", {"a"}, {}, false, false, {"a"}},
      {"first evaluation: all seen", {}, {"a", "b", "c"}, false, false, {"a", "b", "c"}},
      {"first evaluation of a badge lit on nothing saved", {}, {"m1"}, true, true, {}},
      {"one gone, one new", {"a", "b"}, {"b", "c"}, false, true, {"b"}},
      {"all seen", {"a", "b"}, {"b", "a"}, false, false, {"a", "b"}},
      {"a saved list with repeats still reads", {"a", "a", "b"}, {"a", "b"}, false, false, {"a", "a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocalSaveManager::Instance().DeleteKey(NotiPointData::NotiDataLocalSaveKey);
    if (!c.saved.empty()) {
      lv::OrderedMap<std::string, Ids> map;
      map["craft"] = c.saved;
      LocalSaveManager::Instance().Save(NotiPointData::NotiDataLocalSaveKey, map);
    }
    EXPECT_EQ(Controller().Data().HasNotificationByData(NotiCategory::craft, c.current, c.hasNotiOnEmpty), c.expected);
    EXPECT_EQ(Saved(NotiCategory::craft), c.savedAfter);
  }
}

TEST_F(NotiPointTest, SeenIdsAreAppendedOnceAndShareTheStoreWithTheTrophies) {
  Controller().Data().SaveProgressData(NotiCategory::bag, {"i1", "i2"});
  Controller().Data().SaveProgressData(NotiCategory::bag, {"i2", "i3", "i3"});
  Trophy::SaveSeenTrophyIds({"t1"});
  Controller().Data().SaveProgressData(NotiCategory::manual, {"manual000"});
  EXPECT_EQ(Saved(NotiCategory::bag), (Ids{"i1", "i2", "i3"}));
  // The trophy list's own save and the controller's later save keep each other's ids.
  EXPECT_EQ(Saved(NotiCategory::trophy), (Ids{"t1"}));
  EXPECT_EQ(Trophy::GetSeenTrophyIds(), (Ids{"t1"}));
  const auto text = LocalSaveManager::Instance().LoadString("notiPoint");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\"manual\":[\"manual000\"]"), std::string::npos) << *text;
}

TEST_F(NotiPointTest, AStoredStatusHidesTheEvaluatorUntilAnotherIsStored) {
  // The manual badge is lit while nothing of it is saved.
  auto query = Controller().HasNotifictionByCategories({NotiCategory::manual});
  ASSERT_TRUE(RunUntilCompleted(query));
  EXPECT_TRUE(query.GetResult());
  Controller().SetStatusByCategory(NotiCategory::manual, false, true);
  EXPECT_FALSE(Controller().HasNotificationNow(NotiCategory::manual));
  Controller().SetStatusByCategory(NotiCategory::manual, true, false);  // pushed, not stored
  EXPECT_FALSE(Controller().HasNotificationNow(NotiCategory::manual));
  // Categories without an evaluator are off unless a feature stores them on.
  for (NotiCategory category : {NotiCategory::shop, NotiCategory::travel, NotiCategory::none,
                                NotiCategory::iapShop_HappyLuckyBox}) {
    EXPECT_FALSE(Controller().HasNotificationNow(category)) << lv::EnumName(category);
  }
  Controller().SetStatusByCategory(NotiCategory::shop, true, true);
  auto many = Controller().HasNotifictionByCategories({NotiCategory::travel, NotiCategory::shop});
  ASSERT_TRUE(RunUntilCompleted(many));
  EXPECT_TRUE(many.GetResult());
}

TEST_F(NotiPointTest, AFeaturesBadgeIsTheOneHandedToTheMail) {
  // Taken back, the manual's category has no evaluator: only a stored status would light it.
  MailTown::Own().Set(NotiCategory::manual, nullptr);
  EXPECT_FALSE(Controller().HasNotificationNow(NotiCategory::manual));
  // A fresh controller (the restart) asks for the handed maker again.
  NotiPointController::ResetForTests();
  NotiPointController::Install();
  Controller().SetData();
  ManualBadge::HandTo(MailTown::Own());
  EXPECT_TRUE(Controller().HasNotificationNow(NotiCategory::manual)) << "nothing of the manual seen yet";
  Controller().Data().SaveProgressData(NotiCategory::manual,
                                       MailTown::Own().Of(NotiCategory::manual)(Controller())->GetDatas());
  EXPECT_FALSE(Controller().HasNotificationNow(NotiCategory::manual)) << "every page seen";
}

TEST_F(NotiPointTest, CareerAndWorkBoardKeepSeparateSeenLists) {
  SetCareers({"car_0001"});
  EXPECT_FALSE(Controller().HasNotificationNow(NotiCategory::career));  // first look: all seen
  EXPECT_FALSE(Controller().HasNotificationNow(NotiCategory::workBoard));
  SetCareers({"car_0001", "car_0002"});  // raises the careers' change: both dots re-evaluate
  EXPECT_TRUE(Controller().HasNotificationNow(NotiCategory::career));
  EXPECT_TRUE(Controller().HasNotificationNow(NotiCategory::workBoard));
  Controller().SaveProgressAndSetUpdateStatus(NotiCategory::career, {"car_0002"});
  EXPECT_FALSE(Controller().HasNotificationNow(NotiCategory::career));
  EXPECT_TRUE(Controller().HasNotificationNow(NotiCategory::workBoard));
  EXPECT_EQ(Saved(NotiCategory::workBoard), (Ids{"car_0001"}));
}

TEST_F(NotiPointTest, DotsFollowTheirCategoriesAndAMultiCategoryDotGoesOffOnlyWhenAllAreOff) {
  NotiPoint* single = Dot({NotiCategory::clubRequest}, true);
  NotiPoint* multi = Dot({NotiCategory::chat, NotiCategory::clubRequest}, true);
  single->InitNoti();
  multi->InitNoti();
  single->InitNoti();  // subscribing twice keeps one listener
  EXPECT_EQ(Controller().Event().SubscriberCount(NotiCategory::clubRequest), 2u);
  EXPECT_FALSE(single->IsShown());
  EXPECT_FALSE(multi->IsShown());

  Controller().SetStatusByCategory(NotiCategory::clubRequest, true, true);
  EXPECT_TRUE(single->IsShown());
  EXPECT_TRUE(multi->IsShown());
  // A push of "off" for chat: the multi dot asks again and clubRequest still holds it on.
  Controller().SetStatusByCategory(NotiCategory::chat, false, false);
  EXPECT_TRUE(multi->IsShown());
  Controller().SetStatusByCategory(NotiCategory::clubRequest, false, true);
  EXPECT_FALSE(single->IsShown());
  EXPECT_FALSE(multi->IsShown());

  single->gameObject()->SetActive(false);  // the button disabled: its badge no longer follows
  EXPECT_EQ(Controller().Event().SubscriberCount(NotiCategory::clubRequest), 1u);
  Controller().SetStatusByCategory(NotiCategory::clubRequest, true, true);
  EXPECT_TRUE(multi->IsShown());
}

// A badge made under a closed screen subscribes without ever waking, so it gets no OnDestroy: its
// destruction still takes its listener away, and a copy of it does not share the subscription.
TEST_F(NotiPointTest, ABadgeThatNeverWokeLeavesNoListenerBehindAndACopyStartsUnsubscribed) {
  auto* screen = lv::engine::GameObject::Create("Screen", nullptr);
  screen->SetActive(false);
  NotiPoint* badge = Dot({NotiCategory::clubRequest}, true);
  badge->gameObject()->transform()->SetParent(screen->transform());
  badge->InitNoti();
  EXPECT_EQ(Controller().Event().SubscriberCount(NotiCategory::clubRequest), 1u);
  lv::engine::GameObject* copy = lv::engine::Object::Instantiate(badge->gameObject(), screen->transform());
  ASSERT_NE(copy->GetComponent<NotiPoint>(), nullptr);
  lv::engine::Object::DestroyImmediate(copy);
  EXPECT_EQ(Controller().Event().SubscriberCount(NotiCategory::clubRequest), 1u) << "the copy held no subscription";
  lv::engine::Object::DestroyImmediate(screen);
  EXPECT_EQ(Controller().Event().SubscriberCount(NotiCategory::clubRequest), 0u);
  Controller().SetStatusByCategory(NotiCategory::clubRequest, true, true);  // reaches no freed badge
}

TEST_F(NotiPointTest, MarkingSeenPushesOnlyAChangeOfAQueriedCategory) {
  SetCareers({"car_0001"});
  NotiPoint* dot = Dot({NotiCategory::career}, true);
  dot->InitNoti();  // first look: all seen, off
  SetCareers({"car_0001", "car_0003"});
  EXPECT_TRUE(dot->IsShown());
  Controller().SaveProgressAndSetUpdateStatus(NotiCategory::career, {"car_0003"});
  EXPECT_FALSE(dot->IsShown());
  // The craft badge was never queried: its ids are saved and nothing is pushed.
  int pushes = 0;
  Controller().Event().SubscribeOnStatusUpdate({NotiCategory::craft}, 7, [&](bool) { ++pushes; });
  Controller().SaveProgressAndSetUpdateStatus(NotiCategory::craft, {"c1"});
  EXPECT_EQ(pushes, 0);
  EXPECT_EQ(Saved(NotiCategory::craft), (Ids{"c1"}));
}

TEST_F(NotiPointTest, SeenIdsOutliveARestart) {
  SetCareers({"car_0001", "car_0002"});
  EXPECT_FALSE(Controller().HasNotificationNow(NotiCategory::career));
  Controller().Data().SaveProgressData(NotiCategory::bag, {"i1"});
  // A new run: a new controller over the same store.
  LocalSaveManager::Instance().Initialize();
  NotiPointController::ResetForTests();
  NotiPointController::Install();
  Controller().SetData();
  EXPECT_EQ(PlayerData::Inventory.SeenBagItemIds(), (Ids{"i1"}));
  EXPECT_FALSE(Controller().HasNotificationNow(NotiCategory::career));
  SetCareers({"car_0001", "car_0002", "car_0004"});
  EXPECT_TRUE(Controller().HasNotificationNow(NotiCategory::career));
}

}  // namespace
}  // namespace Lumaville
