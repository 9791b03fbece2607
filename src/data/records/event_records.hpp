#pragma once
// The seasonal event records: the event ids (main event, sub-event; the section ids are in
// section_event_type.hpp), one event's running window (EventData) and one exchange offer of an
// event shop (EventExchageData), as the "Static" master data stores them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/base_reward.hpp"
#include "protocol/section_event_type.hpp"

namespace Lumaville {

// clang-format off
enum class MainEventType : std::int32_t {
  event00000, event00001, event00002, event00003, event00004, event00005, event_jod8riew, event00006,
  event00007, event00008, event00009, event00010, event00011, event00012, event00013, event00014,
  event00015, event00016, event00017, event00018, event00019, event00020, event00021, event00022,
  event00023, event00024, event00025, event00026, event00027, event00028, event00029, event00030,
  event00031, event00032
};
LV_JSON_ENUM(MainEventType,
  event00000, event00001, event00002, event00003, event00004, event00005, event_jod8riew, event00006,
  event00007, event00008, event00009, event00010, event00011, event00012, event00013, event00014,
  event00015, event00016, event00017, event00018, event00019, event00020, event00021, event00022,
  event00023, event00024, event00025, event00026, event00027, event00028, event00029, event00030,
  event00031, event00032)

enum class SubEventType : std::int32_t {
  subevent00000, subevent00001, subevent00002, subevent00003, jod8riew, subevent00004, subevent00005,
  subevent00006, subevent00007, subevent00008, subevent00009, subevent00010, subevent00011, subevent00012,
  subevent00013, subevent00014, subevent00015, subevent00016, subevent00017, subevent00018, subevent00019,
  subevent00020, subevent00021, subevent00022, subevent00023, subevent00024, subevent00025, subevent00026,
  subevent00027, subevent00028, subevent00029, subevent00030, subevent00031, subevent00032, subevent00033,
  subevent00034, subevent00035, subevent00036, subevent00037, subevent00038, subevent00039, subevent00040,
  subevent00041, subevent00042, subevent00043, subevent00044, subevent00045, subevent00046, subevent00047,
  subevent00048, subevent00049, subevent00050, subevent00051, subevent00052, subevent00053, subevent00054,
  subevent00055, subevent00056, subevent00057, subevent00058
};
// Sixty members: more than one describe list takes, so each is described on its own.
BOOST_DESCRIBE_ENUM_BEGIN(SubEventType)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00000)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00001)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00002)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00003)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, jod8riew)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00004)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00005)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00006)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00007)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00008)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00009)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00010)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00011)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00012)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00013)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00014)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00015)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00016)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00017)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00018)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00019)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00020)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00021)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00022)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00023)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00024)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00025)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00026)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00027)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00028)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00029)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00030)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00031)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00032)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00033)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00034)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00035)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00036)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00037)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00038)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00039)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00040)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00041)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00042)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00043)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00044)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00045)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00046)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00047)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00048)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00049)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00050)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00051)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00052)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00053)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00054)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00055)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00056)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00057)
BOOST_DESCRIBE_ENUM_ENTRY(SubEventType, subevent00058)
BOOST_DESCRIBE_ENUM_END(SubEventType)
LV_JSON_DETAIL_HOOKS(SubEventType, )
// clang-format on
static_assert(static_cast<std::int32_t>(MainEventType::event00032) == 33);
static_assert(static_cast<std::int32_t>(SubEventType::subevent00058) == 59);

// One event section's running window and whether it has a page in the event menu.
struct EventData {
  bool IsShowUi = false;
  ::Lumaville::MainEventType MainEventType{};
  ::Lumaville::SubEventType SubEventType{};
  lv::DateTimeOffset StartAt;
  lv::DateTimeOffset EndAt;
  ::Lumaville::SectionEventType SectionEventType{};

  // Main event, sub-event and section all set (non-zero).
  bool IsValid() const;
  // EndAt is later than the client clock, and StartAt is not later than it or the local player is
  // staff (who see events before they start).
  bool IsInActiveTime() const;
  // Shown in the event menu and in its active time.
  bool IsEnableInUI() const;
  // The time until EndAt as TimeUtils::GetDurationText (long units); empty once the client clock is
  // later than EndAt (at EndAt itself the text of no time).
  std::string GetEventTimeLeftText() const;
};
LV_JSON_STRUCT(EventData, (), (IsShowUi, MainEventType, SubEventType, StartAt, EndAt, SectionEventType))
LV_JSON_RENAME(EventData, {"IsShowUi", "showUI"}, {"MainEventType", "eventId"}, {"SubEventType", "subEventId"},
               {"StartAt", "startAt"}, {"EndAt", "endAt"}, {"SectionEventType", "sectionId"})

// One offer of an event exchange shop: what it costs, what it gives, and the shop tab it is under.
struct EventExchageData {
  std::string Id;
  std::vector<BaseReward> Costs;
  std::vector<BaseReward> Rewards;
  std::optional<std::string> CategoryId;
};
LV_JSON_STRUCT(EventExchageData, (), (Id, Costs, Rewards, CategoryId))

}  // namespace Lumaville
