// The daily-mission container: missions by id and milestone rewards grouped by category.
#include "data/daily_mission_data_container.hpp"

#include <stdexcept>
#include <utility>

#include "data/reward_type.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

void DailyMissionDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<RawDailyMissionsStorage>>(
      std::string(StorageKey),
      [this](std::optional<RawDailyMissionsStorage> value) { return ReadStorageData(std::move(value)); }));
}

bool DailyMissionDataContainer::ReadStorageData(std::optional<RawDailyMissionsStorage> storage) {
  // Both parts are checked before any work, so a value lacking either one leaves the previous
  // missions and rewards in place.
  if (!storage || !storage->prototypes) {
    lv::engine::Debug::LogError("MissionMasterData is empty.");
    return false;
  }
  if (!storage->reward) {
    lv::engine::Debug::LogError("rewardMilestoneData  is empty.");
    return false;
  }
  const std::string countedClass = RewardType::DailyMissionPoint.ToString();
  // Built apart from the members because the loop can throw; a bad reward then leaves the earlier
  // data whole.
  lv::OrderedMap<std::string, MilestoneMap> milestones;
  for (auto& [rewardKey, milestone] : *storage->reward) {
    if (!milestone.condition) {
      throw std::invalid_argument("DailyMissions: reward \"" + rewardKey + "\" has no condition");
    }
    if (milestone.condition->itemId.empty()) {
      throw std::invalid_argument("DailyMissions: the condition of reward \"" + rewardKey + "\" names no category");
    }
    MilestoneMap* group = milestones.Find(milestone.condition->itemId);
    // The group is created before the class test, so a category whose rewards all have another
    // class still gets an empty map. Callers must therefore tell an empty group from a null
    // result.
    if (!group) group = &milestones.Set(milestone.condition->itemId, MilestoneMap{});
    // Two rewards in category "a", one with the counted class and one with another, give a group
    // "a" holding just the first. The pointer is used before the next insertion into the outer map
    // and looked up anew for each reward.
    if (milestone.condition->rewardClass == countedClass) group->Set(rewardKey, std::move(milestone));
  }
  // Reached once each reward has passed its checks, so missions and milestones are replaced
  // together.
  missions_ = std::move(*storage->prototypes);
  milestoneRewards_ = std::move(milestones);
  return true;
}

const MissionMasterData* DailyMissionDataContainer::GetMissionData(std::string_view id) const {
  return missions_.Find(id);
}

const DailyMissionDataContainer::MilestoneMap* DailyMissionDataContainer::GetMissionMilestoneRewards(
    std::string_view missionCategory) const {
  // Null both before the first successful load and for a category that no reward names. The
  // pointer refers to the stored groups, so it must not be kept across a load.
  if (!milestoneRewards_) return nullptr;
  return milestoneRewards_->Find(missionCategory);
}

}  // namespace Lumaville
