/*
 * Points the static manager at a local recording sink and checks which events its logging calls
 * leave there. A fixture installs the sink before a test and takes it out afterwards, so the
 * service slot is shared by the tests while the recorded events are not. A table pairs typed calls
 * with the event expected from them, name and parameters together. Further tests cover the
 * enumerator names, the login state, the switch that stops sending, and calls made while no
 * service is set.
 */
#include "core/firebase_analytics_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/analytics/local_analytics.hpp"

namespace Lumaville {
namespace {

namespace an = lv::services::analytics;
using Manager = FirebaseAnalyticsManager;
using P = an::Parameter;

// The manager is static and outlives a test, so it must let go of the sink before the fixture is
// destroyed. GoogleTest runs TearDown before the destructor, which makes that the right place to
// pass null. GoogleTest also builds a new fixture for each test, so recorded events do not carry
// over.
class AnalyticsEvents : public ::testing::Test {
 protected:
  void SetUp() override { Manager::SetService(&sink); }
  void TearDown() override { Manager::SetService(nullptr); }

  an::LocalAnalytics sink;
};

// One row of the table. The call is stored as a function, not made while the table is built, so
// the loop can empty the sink right before running it; the label ends up in the failure message.
struct TypedCase {
  const char* what;
  std::function<void()> log;
  an::LoggedEvent expected;
};

// Some rows show values changing on the way. Fusion sends -42 as the text "-42" and ShopTarn sends
// 7 as "7", while the arcade score 120 stays a number. Gacha called with price 300 sends price 0
// plus value "ticket" when a ticket is used, otherwise price 300 and no value parameter.
// ActivityGame adds its second parameter just when the flag is true.
TEST_F(AnalyticsEvents, TypedEventsSendTheirParametersInOrder) {
  // The shop price of 5000000000 does not fit in 32 bits, so that row fails if the price is
  // narrowed anywhere between the call and the sink.
  const std::vector<TypedCase> cases = {
      {"arcade", [] { Manager::LogEventArcade("bunny", 120); },
       {"ArcadeGame", {P("main_event_id", "bunny"), P("score", 120)}}},
      {"event exchange", [] { Manager::LogEventEventExchange("cat", "item_1", "ex_2", 3); },
       {"EventExchange", {P("item_category", "cat"), P("item_id", "item_1"), P("main_event_id", "ex_2"), P("quantity", 3)}}},
      {"event achievement", [] { Manager::LogEventEventAchievement("cat", "ach_1"); },
       {"ClaimEventAchievement", {P("item_category", "cat"), P("achievement_id", "ach_1")}}},
      {"reward", [] { Manager::LogEventReward("Weekly", "board", "r1"); },
       {"ClaimReward", {P("item_category", "Weekly"), P("main_event_id", "board"), P("item_id", "r1")}}},
      {"fusion writes its point as text", [] { Manager::LogEventFusion("it", "pool", -42); },
       {"Fusion", {P("item_id", "it"), P("item_category", "pool"), P("score", "-42")}}},
      {"advance craft", [] { Manager::LogEventAdvanceCraft("machine", "Fill", "r"); },
       {"AdvanceCraft", {P("main_event_id", "machine"), P("item_category", "Fill"), P("item_id", "r")}}},
      {"craft", [] { Manager::LogEventCraft("it", 1, 2, 3); },
       {"Craft", {P("item_id", "it"), P("star", 1), P("moon", 2), P("candy", 3)}}},
      {"gift friend", [] { Manager::LogEventGiftFriend("it", 2); },
       {"GiftFriend", {P("item_id", "it"), P("quantity", 2)}}},
      {"gift npc", [] { Manager::LogEventGiftNpc("npc", "it", 1); },
       {"GiftNpc", {P("main_event_id", "npc"), P("item_id", "it"), P("quantity", 1)}}},
      {"activity without fever has one parameter", [] { Manager::LogEventActivityGame("fishing", false); },
       {"ActivityGame", {P("item_category", "fishing")}}},
      {"activity with fever", [] { Manager::LogEventActivityGame("fishing", true); },
       {"ActivityGame", {P("item_category", "fishing"), P("value", "fever")}}},
      {"travel", [] { Manager::LogEventTravel(3, "map", "zone"); },
       {"Travel", {P("index", 3), P("item_category", "map"), P("item_category2", "zone")}}},
      {"exchange", [] { Manager::LogEventExchange("shop", "ex", 4); },
       {"Exchange", {P("main_event_id", "shop"), P("item_id", "ex"), P("quantity", 4)}}},
      {"shop", [] { Manager::LogEventShop("shop", "it", "currency01", 5000000000LL, 2); },
       {"Shop", {P("main_event_id", "shop"), P("item_id", "it"), P("currency", "currency01"),
                 P("price", std::int64_t{5000000000LL}), P("quantity", 2)}}},
      {"security house writes its floor as text", [] { Manager::LogEventShopTarn("guard", 7, "c", 10); },
       {"ShopTarn", {P("item_category", "guard"), P("item_id", "7"), P("currency", "c"), P("price", 10)}}},
      {"appearance", [] { Manager::LogEventShopAppearance("s", "it", "red", "c", 9); },
       {"ShopAppearance", {P("main_event_id", "s"), P("item_id", "it"), P("color", "red"), P("currency", "c"), P("price", 9)}}},
      {"gacha with a ticket costs nothing", [] { Manager::LogEventGacha("g", true, "c", 300); },
       {"Gacha", {P("main_event_id", "g"), P("value", "ticket"), P("currency", "c"), P("price", 0)}}},
      {"gacha with currency has no value", [] { Manager::LogEventGacha("g", false, "c", 300); },
       {"Gacha", {P("main_event_id", "g"), P("currency", "c"), P("price", 300)}}},
      {"id and value", [] { Manager::LogEventIdValue(Manager::EventType::NpcDailyReward, "npc_1", 1); },
       {"NpcDailyReward", {P("item_id", "npc_1"), P("quantity", 1)}}},
      {"time in seconds", [] { Manager::LogEventTimeSec(Manager::EventType::GameDataBaseInitializeTime, 1.5); },
       {"GameDataBaseInitializeTime", {P("time_sec", 1.5)}}},
      {"a count value", [] { Manager::LogEvent(Manager::EventType::Club, Manager::EventCountType::CancelJoin); },
       {"Club", {P("value", "CancelJoin")}}},
      {"a named parameter", [] { Manager::LogEvent("Tutorial", "tutorial_start", "intro"); },
       {"Tutorial", {P("tutorial_start", "intro")}}},
      {"no parameters", [] { Manager::LogEvent(Manager::Name(Manager::EventType::Face_emote)); }, {"Face_emote", {}}},
  };
  for (const auto& c : cases) {
    // Without this the events of earlier rows would pile up and the size check would fail from the
    // second row on.
    sink.Clear();
    c.log();
    // ASSERT, because front() on an empty list is undefined; the label names the row that stopped
    // the test.
    ASSERT_EQ(sink.Events().size(), 1u) << c.what;
    EXPECT_EQ(sink.Events().front(), c.expected) << c.what;
  }
}

// Event names and count values are the enumerators' own text, so renaming a member also changes
// what is sent. The strings here must follow the enum letter by letter.
TEST_F(AnalyticsEvents, NamesAreTheMembersAsSpelled) {
  EXPECT_EQ(Manager::Name(Manager::EventType::RentWorkbaord), "RentWorkbaord");
  EXPECT_EQ(Manager::Name(Manager::EventType::PurchasFloorClub), "PurchasFloorClub");
  EXPECT_EQ(Manager::Name(Manager::EventType::PurchaseStorePack), "PurchaseStorePack");
  EXPECT_EQ(Manager::Name(Manager::EventCountType::Treadmil), "Treadmil");
  EXPECT_EQ(Manager::Name(Manager::EventCountType::GachaClub), "GachaClub");
  // Pins the numeric value: a member inserted before GachaClub shifts it from 57 and fails here,
  // while one added after it does not.
  EXPECT_EQ(static_cast<int>(Manager::EventCountType::GachaClub), 57);
}

// The user id and the environment are held as state of the sink, not as parameters, which is why
// the login event itself carries none.
TEST_F(AnalyticsEvents, LoginSetsTheUserAndEnvironmentThenLogsTheStandardEvent) {
  Manager::Login("user-1", "production");
  EXPECT_EQ(sink.UserId(), "user-1");
  EXPECT_EQ(sink.UserProperties().at("environment"), "production");
  ASSERT_EQ(sink.Events().size(), 1u);
  EXPECT_EQ(sink.Events().front().Name, an::EventNames::kLogin);
  EXPECT_TRUE(sink.Events().front().Parameters.empty());
}

// Passing true marks a developer account and stops sending. The SplashScene event came before the
// switch and stays, the next two calls are counted as dropped, and Initialize adds no event of its
// own, so the list holds exactly one.
TEST_F(AnalyticsEvents, ADeveloperAccountSendsNothingAfterTheSwitchButEarlierEventsStay) {
  Manager::Initialize();
  Manager::LogEvent(Manager::EventType::Initialize, Manager::EventCountType::SplashScene);
  Manager::UpdateSendStatus(true);
  Manager::LogEvent(Manager::EventType::Initialize, Manager::EventCountType::MaingameScene);
  Manager::LogEventGiftFriend("it", 1);
  ASSERT_EQ(sink.Events().size(), 1u);
  EXPECT_EQ(sink.Events().front().Parameters.front(), P("value", "SplashScene"));
  EXPECT_EQ(sink.DroppedCount(), 2u);
  // The switch works both ways: after false, the next event reaches the sink again.
  Manager::UpdateSendStatus(false);
  Manager::LogEvent("Pop");
  EXPECT_EQ(sink.EventsNamed("Pop").size(), 1u);
}

// Uses no fixture, so it sets the null service itself. There is nothing to compare; the test
// passes if each of these calls returns without a crash or an exception.
TEST(AnalyticsWithoutService, EveryCallIsQuiet) {
  Manager::SetService(nullptr);
  Manager::Initialize();
  Manager::Login("u", "production");
  Manager::UpdateSendStatus(true);
  Manager::LogEventGacha("g", true, "c", 1);
  SUCCEED();
}

}  // namespace
}  // namespace Lumaville
