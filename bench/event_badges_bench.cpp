// The event badges' map rebuilt (EventNoti::SetDatas) over 66 running sections of 22 main events,
// three sub-events each, every section's rule asked (the login boards of 32, 40 and 41 with 200
// entries, the others by their achievement types with the managers not started); and the badge
// asks the menu's refresh makes for 30 main events of three sub-events each (IsSubEventHasNoti per
// sub-event, HasNotiBySectionEvent per section).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "event/event_noti.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"

namespace {

using namespace Lumaville;

// Fills the global game database, server time and player data with a made-up event schedule, then
// times two uses of EventNoti: rebuilding its badge map, and asking it for badges as a menu would.
// SetUpSchedule must run first in each benchmark, since both read that global state, and the
// asking benchmark also calls SetDatas once before its timing so that there is a map to ask.
constexpr int kSections = 66;
constexpr int kEntries = 200;

// Returns one "id":{...} member without enclosing braces, so the caller can join several with
// commas inside its rewards object. Entries are numbered from 0 but their times run from 1 to 200.
std::string EventBoard(const std::string& id) {
  std::string entries;
  for (int i = 0; i < kEntries; ++i) {
    if (!entries.empty()) entries += ",";
    entries += R"({"rewardId":")" + id + "_" + std::to_string(i) + R"(","time":)" + std::to_string(i + 1) +
               R"(,"rewards":[{"rewardClass":"currency","itemId":"currency01","amount":10}]})";
  }
  return "\"" + id + R"(":{"id":")" + id + R"(","gender":"all","claimPerDay":1,"rewardFeature":"daily","entries":[)" + entries + "]}";
}

void SetUpSchedule(int mainEvents) {
  // The clock must lie between the StartAt and EndAt given to the rows below, or the sections
  // would not be running.
  TimeUtils::SetServerTime(lv::DateTimeOffset(2027, 1, 14, 12, 0, 0, lv::TimeSpan(7, 0, 0)));
  GameDatabase::Instance().RewardDataContainer().ReadStorageData(lv::json::Parse<RewardDataContainer::RewardStorage>(
      R"({"rewards":{)" + EventBoard("rwe00013") + "," + EventBoard("rwe00015") + "," + EventBoard("rwe00016") + "}}"));
  std::vector<EventData> rows;
  int section = 0;
  for (int main = 0; main < mainEvents; ++main) {
    for (int sub = 0; sub < 3; ++sub) {
      EventData row;
      row.IsShowUi = true;
      row.MainEventType = static_cast<MainEventType>(1 + main % 33);
      // Sub-event types wrap after 59: with 22 main events the 66 rows use 1 to 59, and the last
      // seven reuse 1 to 7 under other main events.
      row.SubEventType = static_cast<SubEventType>(1 + (main * 3 + sub) % 59);
      row.SectionEventType = static_cast<SectionEventType>(section % kSections);
      // No row keeps section type 0: row 0, and row 66 in the thirty-event schedule, take 65
      // instead.
      if (static_cast<int>(row.SectionEventType) == 0) row.SectionEventType = static_cast<SectionEventType>(kSections - 1);
      row.StartAt = lv::DateTimeOffset(2026, 12, 1, 0, 0, 0, lv::TimeSpan(7, 0, 0));
      row.EndAt = lv::DateTimeOffset(2027, 12, 1, 0, 0, 0, lv::TimeSpan(7, 0, 0));
      rows.push_back(row);
      ++section;
    }
  }
  GameDatabase::Instance().EventDataContainer().InitEventData(rows);
  // Fresh records replace whatever an earlier benchmark left in the global player data.
  PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
  PlayerData::PlayerInfo.Activity->DailyClaimedRewards = std::make_shared<DailyClaimMap>();
}

void BM_EventBadgesSetDatas(benchmark::State& state) {
  SetUpSchedule(22);
  for (auto _ : state) {
    EventNoti::SetDatas();
    benchmark::DoNotOptimize(EventNoti::HasNotiEnable());
  }
  state.counters["sections"] = kSections;
}
BENCHMARK(BM_EventBadgesSetDatas)->Unit(benchmark::kMicrosecond);

void BM_EventMenuRefreshAsks(benchmark::State& state) {
  SetUpSchedule(30);
  // Built outside the loop, so only the asking is timed.
  EventNoti::SetDatas();
  const auto events = GameDatabase::Instance().EventDataContainer().EventDatas();
  for (auto _ : state) {
    int badges = 0;
    for (const auto& [main, subs] : *events) {
      for (const auto& [sub, sections] : subs) {
        badges += EventNoti::IsSubEventHasNoti(sub) ? 1 : 0;
        // Asked whatever the sub-event's answer was, so the number of calls does not depend on
        // which badges are lit.
        for (const auto& [key, row] : sections) badges += EventNoti::HasNotiBySectionEvent(key) ? 1 : 0;
      }
    }
    benchmark::DoNotOptimize(badges);
  }
  // Written by hand to match the argument of SetUpSchedule above; change the two together.
  state.counters["main_events"] = 30;
}
BENCHMARK(BM_EventMenuRefreshAsks)->Unit(benchmark::kMicrosecond);

}  // namespace
