#pragma once
// StaminaAndExpDataContainer: the level tables of "Static"/"Levels" (the player's base levels with
// experience and stamina, the job levels of every career tier) and of "Static"/"ClubLevels".
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "data/base_data_container.hpp"
#include "data/club_level_records.hpp"
#include "data/records/level_records.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class StaminaAndExpDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view LevelsKey = MasterTables::kLevels;
  static constexpr std::string_view ClubLevelsKey = MasterTables::kClubLevels;
  // The career tiers of the job-level table and the job levels of each tier.
  static constexpr std::int32_t MaxJobLevelTierIndex = 6;
  static constexpr std::int32_t MaxJobLevelIndex = 20;

  using JobTable = std::array<std::array<std::optional<BaseLevelData>, MaxJobLevelIndex>, MaxJobLevelTierIndex>;

  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // Builds the base-level table (slot = level, rows + 1 slots) and the 6 x 20 job table (at tier
  // index, level - 1). No value is false; a table that cannot be built (see the .cpp) throws
  // std::invalid_argument. Either way both tables stay as they were. Worker thread.
  bool GetStaminaAndExpData(std::optional<StaminaAndExpResponse> response);
  // Keeps the club levels. No value is false; a value without `levels` is true and leaves no
  // club-level table. Worker thread.
  bool GetClubLevelData(std::optional<ClubLevels> clubLevels);

  // The row of a base level; none outside the table (negative levels included).
  const LevelData* GetBaseLevelData(std::int32_t level) const;
  // The job level of a career, by its tier in the career container; none for a career without a
  // record or of tier 0, a tier above 6, or a level outside 1..20.
  const BaseLevelData* GetJobLevelData(std::string_view careerId, std::int32_t level) const;
  // The club level at that position; none outside the table (negative positions included) or
  // when there is no table.
  const ClubLevel* GetClubLevel(std::int32_t level) const;

  const std::vector<std::optional<LevelData>>& LevelDatas() const { return levelDatas; }
  const JobTable& JobDatas() const { return jobDatas; }
  const std::optional<std::vector<ClubLevel>>& ClubLevelDatas() const { return clubLevelDatas; }

 private:
  std::vector<std::optional<LevelData>> levelDatas;
  JobTable jobDatas{};
  std::optional<std::vector<ClubLevel>> clubLevelDatas;
};

}  // namespace Lumaville
