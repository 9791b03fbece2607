/*
 * Keeps a three-level map of badge flags for the scheduled events and evaluates the badge rule of
 * a section. SetDatas fills the map; afterwards some readers trust the stored flag
 * (IsSubEventEnable, GetActiveSectionEvents), while IsSubEventHasNoti uses only the keys and runs
 * the rule again. The map belongs to the badge controller reached through EventTown, so this code
 * holds no state of its own. Some rules read the server-wide achievements, so their refresh has to
 * come before a rebuild.
 */
#include "event/event_noti.hpp"

#include <map>
#include <memory>
#include <string>

#include "core/config.hpp"
#include "data/achievement_records.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "event/event_town.hpp"
#include "mail/noti_point_controller.hpp"
#include "event/login/reward_manager.hpp"
#include "event/pages/vip_gift.hpp"
#include "player/player_data.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/dailymission/daily_mission_components.hpp"

namespace Lumaville::Event {

namespace event_badges {

// The map lives with the red-dot badges' controller, which goes back to empty with it.
EventNoti::EventFlags& Map() { return EventTown::NotiPoints().EventBadges(); }

bool EventAchievementFinishable(AchievementType type) { return AchievementManager::Event().HasFinishable(type.type); }

bool ServerAchievementFinishable(AchievementType type) { return AchievementManager::Server().HasFinishable(type.type); }

// The three locals only satisfy CheckEventReward's parameters. Nothing reads them afterwards; the
// returned bool alone decides the badge.
bool LoginBoardClaimable(SectionEventType section) {
  std::int32_t lastClaimedIndex = -1;
  RewardManager::ClaimingList claimable;
  std::vector<RewardManager::RewardEntry> entries;
  return RewardManager::Instance().CheckEventReward(section, lastClaimedIndex, claimable, entries);
}

// Without a cost row, or with an empty item id in it, there is no item to look for, so the section
// has no badge.
bool TreasureHuntDiceOwned() {
  const auto& cost = Config::Treaturehunt2506Cost();
  if (!cost || cost->itemId.empty()) return false;
  return PlayerData::Inventory.IsItemAvailable(cost->itemId);
}

}  // namespace event_badges

// The flags are snapshots taken inside SetDatas. Run the other way round, the server-wide sections
// would be stored with the results of the old stats.
lv::engine::Task<void> EventNoti::RefreshNotiDatas() {
  co_await RefreshData();
  SetDatas();
}

lv::engine::Task<void> EventNoti::RefreshData() { co_await AchievementManager::Server().RefeshData(); }

void EventNoti::SetDatas() {
  EventFlags& map = event_badges::Map();
  // Cleared before the schedule is looked at, so a missing schedule leaves an empty map rather
  // than the previous events.
  map.Clear();
  const auto events = EventTown::Database().EventDataContainer().EventDatas();
  if (!events) return;
  for (const auto& [main, subs] : *events) {
    SubEventFlags subFlags;
    for (const auto& [sub, sections] : subs) {
      SectionFlags sectionFlags;
      for (const auto& [section, row] : sections) {
        // A skipped row gets no key at all, while a running row without a badge gets a key with
        // the flag false. With one expired row and one running row that has no badge, the map
        // holds a single section set to false: HasNotiEnable returns true and
        // GetActiveSectionEvents returns nothing.
        if (!row.IsShowUi || !row.IsInActiveTime()) continue;
        sectionFlags.Set(section, HasNotiBySectionEvent(section));
      }
      // Empty levels are not stored, which is why HasNotiEnable can test just the outermost level.
      if (!sectionFlags.empty()) subFlags.Set(sub, std::move(sectionFlags));
    }
    if (!subFlags.empty()) map.Set(main, std::move(subFlags));
  }
}

// Looks at neither the map nor the schedule, so an expired section can still answer true; callers
// that care about running events take their sections from the map. A new section needs its own
// case here, otherwise it falls to the default and has no badge.
bool EventNoti::HasNotiBySectionEvent(SectionEventType sectionEventType) {
  using event_badges::EventAchievementFinishable;
  using event_badges::ServerAchievementFinishable;
  switch (sectionEventType) {
    case SectionEventType::sectionevent00006:
      return EventAchievementFinishable(AchievementType::Subscribe291024);
    case SectionEventType::sectionevent00018:
      return VipGift::HasVipGiftPoint();
    case SectionEventType::sectionevent00032:
    case SectionEventType::sectionevent00040:
    case SectionEventType::sectionevent00041:
      return event_badges::LoginBoardClaimable(sectionEventType);
    case SectionEventType::sectionevent00046:
      return EventMissionComponents("daily_mission_detective2505").HasNoti();
    case SectionEventType::sectionevent00047:
      return ServerAchievementFinishable(AchievementType::EventGoldenPie2506);
    case SectionEventType::sectionevent00048:
      // The pirate fight's community track: a finished, unclaimed step of the server-wide manager.
      return ServerAchievementFinishable(AchievementType::EventFightpirate250604);
    case SectionEventType::sectionevent00049:
      return event_badges::TreasureHuntDiceOwned();
    case SectionEventType::sectionevent00050:
      return EventAchievementFinishable(AchievementType::EventTreasurehunt2506);
    case SectionEventType::sectionevent00053:
      return EventAchievementFinishable(AchievementType::EventRefill0306);
    case SectionEventType::sectionevent00054:
      return EventAchievementFinishable(AchievementType::EventChefOfParadise);
    case SectionEventType::sectionevent00055:
      return EventAchievementFinishable(AchievementType::EventSpendMoon0107);
    case SectionEventType::sectionevent00056:
      return EventAchievementFinishable(AchievementType::EventRefill0107);
    case SectionEventType::sectionevent00057:
      return EventAchievementFinishable(AchievementType::EventOctopusGame2507);
    default:
      return false;
  }
}

bool EventNoti::HasNotiEnable() { return !event_badges::Map().empty(); }

// The stored flag is ignored and the rule is run for each section key. A main event that holds the
// sub-event without any badge does not end the search; the next one is tried.
bool EventNoti::IsSubEventHasNoti(SubEventType subEventType) {
  for (const auto& [main, subs] : event_badges::Map()) {
    const SectionFlags* sections = subs.Find(subEventType);
    if (sections == nullptr) continue;
    for (const auto& [section, flag] : *sections) {
      if (HasNotiBySectionEvent(section)) return true;
    }
  }
  return false;
}

// Answers from the stored flags, so it can differ from IsSubEventHasNoti. After a claim, for
// instance, the flag stays true until SetDatas or SetNoti changes it.
bool EventNoti::IsSubEventEnable(MainEventType mainEventType, SubEventType subEventType) {
  const SubEventFlags* subs = event_badges::Map().Find(mainEventType);
  if (subs == nullptr) return false;
  const SectionFlags* sections = subs->Find(subEventType);
  if (sections == nullptr) return false;
  for (const auto& [section, flag] : *sections) {
    if (flag) return true;
  }
  return false;
}

void EventNoti::SetNoti(SubEventType subEventType, SectionEventType sectionEventType, bool isNoti) {
  for (auto& [main, subs] : event_badges::Map()) {
    SectionFlags* sections = subs.Find(subEventType);
    if (sections == nullptr) continue;
    (*sections)[sectionEventType] = isNoti;
    return;
  }
}

// The result is a separate list of keys, so a caller may change or rebuild the map while walking
// it.
std::vector<SectionEventType> EventNoti::GetActiveSectionEvents() {
  std::vector<SectionEventType> active;
  for (const auto& [main, subs] : event_badges::Map()) {
    for (const auto& [sub, sections] : subs) {
      for (const auto& [section, flag] : sections) {
        if (flag) active.push_back(section);
      }
    }
  }
  return active;
}

const EventNoti::EventFlags& EventNoti::EventEnables() { return event_badges::Map(); }

void EventNoti::ResetForTests() { event_badges::Map().Clear(); }

}  // namespace Lumaville::Event
