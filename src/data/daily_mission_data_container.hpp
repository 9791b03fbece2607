#pragma once
// DailyMissionDataContainer: the daily missions of "Static"/"DailyMissions" by id and, per mission
// category, the milestone rewards claimed as daily-mission points accumulate.
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/daily_mission_records.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class DailyMissionDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kDailyMissions;
  using MilestoneMap = lv::OrderedMap<std::string, MissionRewardMileStoneData>;

  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // Stores the missions and the milestone rewards of the counted class ("daily_mission") grouped
  // by category. No value, no prototypes or no rewards: an error line and false. A reward without
  // a condition or whose condition names no category throws std::invalid_argument. Either way
  // both maps stay as they were. Worker thread.
  bool ReadStorageData(std::optional<RawDailyMissionsStorage> storage);

  const MissionMasterData* GetMissionData(std::string_view id) const;
  // The milestone rewards of a category by reward key; none before the first read or for a
  // category without rewards.
  const MilestoneMap* GetMissionMilestoneRewards(std::string_view missionCategory) const;

  const lv::OrderedMap<std::string, MissionMasterData>& Missions() const { return missions_; }
  // Absent until the first read.
  const std::optional<lv::OrderedMap<std::string, MilestoneMap>>& MilestoneRewards() const { return milestoneRewards_; }

 private:
  lv::OrderedMap<std::string, MissionMasterData> missions_;
  std::optional<lv::OrderedMap<std::string, MilestoneMap>> milestoneRewards_;
};

}  // namespace Lumaville
