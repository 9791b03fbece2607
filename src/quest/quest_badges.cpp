/*
 * Supplies the mail's badges with three checks, for quests, achievements and daily missions.
 * HandTo gives the registry one maker per category, and each check works out its answer when it is
 * asked, so nothing here has to be refreshed when a quest changes.
 */
#include "quest/quest_badges.hpp"

#include <cstdint>
#include <memory>

#include "mail/noti_point_category.hpp"
#include "mail/noti_point_kinds.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/dailymission/daily_mission_components.hpp"
#include "quest/quest_manager.hpp"

namespace Lumaville {

namespace {

// QuestManager::HasFinishableByType compares against the same number to skip its type filter, so
// the two must stay equal for quests of every type to count.
constexpr std::uint32_t kAllTypes = 999;

class QuestNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    QuestManager& quests = QuestManager::Instance();
    return quests.IsInitialized() && quests.HasFinishableByType(kAllTypes);
  }
};

class AchievementNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override { return AchievementManager::Instance().HasFinishableByType(kAllTypes); }
};

// The daily-mission badge: the general board, or the rising-star board with access (a fresh board
// object, so no open screen is needed).
class DailyMissionNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    DailyMissionComponents board;
    return board.EvaluateNotiStatus();
  }
};

}  // namespace

void QuestBadges::HandTo(NotiPointKinds& kinds) {
  kinds.Set(NotiCategory::quest, &NotiPointKinds::MakeOf<QuestNotiPoint>);
  kinds.Set(NotiCategory::achievement, &NotiPointKinds::MakeOf<AchievementNotiPoint>);
  kinds.Set(NotiCategory::dailyMission, &NotiPointKinds::MakeOf<DailyMissionNotiPoint>);
}

}  // namespace Lumaville
