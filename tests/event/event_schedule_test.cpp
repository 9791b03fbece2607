// The event schedule's gates and active times together: a row's window for an ordinary player and
// for staff, the sub-event's campaign condition by the player's welcome-back kind, the menu map
// built through the validator, and the time-left text at the end of the window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/time_utils.hpp"
#include "data/event_data_container.hpp"
#include "data/player_state_hooks.hpp"
#include "event/schedule/event_conditions.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "work/effect_manager.hpp"

namespace Lumaville {
namespace {

using Event::EventConditionValidator;
using WB = Event::Condition::Welcomeback::WelconbackType;

lv::DateTimeOffset Th(int day, int hour, int minute = 0, int second = 0) {
  return lv::DateTimeOffset(2026, 12, day, hour, minute, second, lv::TimeSpan(7, 0, 0));
}

class EventScheduleTest : public ::testing::Test {
 protected:
  EventScheduleTest() {
    TimeUtils::SetServerTime(Th(15, 12));
    // The gates read the player's running effects: none left by an earlier test.
    EffectManager::Instance().ResetForTests();
  }
  void TearDown() override {
    TimeUtils::ResetForTests();
    PlayerStateHooks::ResetForTests();
    PlayerData::ResetForTests();
  }
  static void SetPlayer(std::optional<WB> welcomeBack, bool staff) {
    PlayerData::PlayerInfo.IsGameMaster = staff;
    PlayerStateHooks::ResetForTests();
    if (staff) PlayerStateHooks::Install({.IsDeveloper = [] { return true; }});
    if (welcomeBack) {
      PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
      PlayerData::PlayerInfo.Activity->WelcomeBack = static_cast<std::int32_t>(*welcomeBack);
    } else {
      PlayerData::PlayerInfo.Activity.reset();
    }
  }
  static EventData Row(int subEvent, lv::DateTimeOffset start, lv::DateTimeOffset end) {
    EventData row;
    row.IsShowUi = true;
    row.MainEventType = static_cast<MainEventType>(2);
    row.SubEventType = static_cast<SubEventType>(subEvent);
    row.SectionEventType = SectionEventType::sectionevent00012;
    row.StartAt = start;
    row.EndAt = end;
    return row;
  }
};

TEST_F(EventScheduleTest, RowsAreShownInTheirWindowToThePlayersTheirSubEventsConditionPasses) {
  const lv::DateTimeOffset now = Th(15, 12);
  const lv::DateTimeOffset past = Th(1, 0);
  const lv::DateTimeOffset future = Th(20, 0);
  struct Case {
    const char* name;
    int subEvent;
    lv::DateTimeOffset start, end;
    std::optional<WB> welcomeBack;  // none: no player record
    bool staff;
    bool active;  // IsInActiveTime
    bool shown;   // in the menu map through the gate
  };
  const Case cases[] = {
      // The window.
      {"running", 2, past, future, WB::Newbie, false, true, true},
      {"starts now", 2, now, future, WB::Newbie, false, true, true},
      {"ends now", 2, past, now, WB::Newbie, false, false, false},
      {"not started", 2, future, Th(25, 0), WB::Newbie, false, false, false},
      {"not started, staff", 2, future, Th(25, 0), WB::Newbie, true, true, true},
      {"ended, staff", 2, past, now, WB::Newbie, true, false, false},
      // The campaign gates (subevent00006 and 00007 welcome back, 00008 thank-you, 00014 newbie).
      {"welcome back, comeback", 7, past, future, WB::Comeback, false, true, true},
      {"welcome back, newbie", 7, past, future, WB::Newbie, false, true, false},
      {"welcome back 2, comeback", 8, past, future, WB::Comeback, false, true, true},
      {"thank-you, newbie", 9, past, future, WB::Newbie, false, true, true},
      {"thank-you, thankyou", 9, past, future, WB::Thankyou, false, true, true},
      {"thank-you, comeback", 9, past, future, WB::Comeback, false, true, false},
      {"newbie, newbie", 15, past, future, WB::Newbie, false, true, true},
      {"newbie, thankyou", 15, past, future, WB::Thankyou, false, true, false},
      {"newbie, unknown", 15, past, future, WB::Unknown, false, true, false},
      {"newbie, no record", 15, past, future, std::nullopt, false, true, false},
      {"newbie, unknown staff", 15, past, future, WB::Unknown, true, true, true},
      // Subscription and VIP gift want effects the player has none of.
      {"subscription", 6, past, future, WB::Newbie, false, true, false},
      {"subscription, staff", 6, past, future, WB::Newbie, true, true, true},
      {"vip gift, staff", 17, past, future, WB::Newbie, true, true, false},
      {"no condition, unknown", 20, past, future, WB::Unknown, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPlayer(c.welcomeBack, c.staff);
    const EventData row = Row(c.subEvent, c.start, c.end);
    EXPECT_EQ(row.IsInActiveTime(), c.active);
    Data::EventDataContainer events;
    events.InitEventData({row});
    const auto menu = events.GetActiveSectionEventDatas(&EventConditionValidator::IsSubEventPassCondition);
    EXPECT_EQ(!menu.empty(), c.shown);
    // The gate alone, as the menu asks it.
    if (c.active) {
      EXPECT_EQ(EventConditionValidator::IsSubEventPassCondition(row.SubEventType), c.shown);
    }
  }
}

TEST_F(EventScheduleTest, TheTimeLeftIsEmptyOnlyOnceTheEndHasPassed) {
  SetPlayer(WB::Newbie, false);
  const EventData row = Row(2, Th(1, 0), Th(16, 14, 30));
  EXPECT_EQ(row.GetEventTimeLeftText(), TimeUtils::GetDurationText(lv::TimeSpan(1, 2, 30, 0), false));
  TimeUtils::SetServerTime(Th(16, 14, 30));
  EXPECT_EQ(row.GetEventTimeLeftText(), TimeUtils::GetDurationText(lv::TimeSpan(), false)) << "at the end: no time";
  TimeUtils::SetServerTime(Th(16, 14, 30, 1));
  EXPECT_EQ(row.GetEventTimeLeftText(), "");
}

}  // namespace
}  // namespace Lumaville
