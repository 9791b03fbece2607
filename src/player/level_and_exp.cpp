/*
 * Keeps the player's base level and per-career job levels, and derives progress figures from the
 * requirement tables of the master data. Init replaces both records, then tells listeners about
 * changes; the getters read what Init last stored. The two percent helpers take the base level or
 * the active career from PlayerData::PlayerInfo instead, so that must be current as well.
 */
#include "player/level_and_exp.hpp"

#include <cmath>
#include <optional>

#include "data/game_database.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace {

// The experience needed in a base level (the level table is indexed by the level itself); none
// outside the table.
std::optional<std::uint32_t> BaseLevelRequirement(std::int32_t level) {
  const LevelData* row = GameDatabase::Instance().StaminaAndExpDataContainer().GetBaseLevelData(level);
  if (!row) return std::nullopt;
  return row->expRequirment;
}

// An empty result means the table has no row, which stays distinct from a row whose requirement is
// 0.
std::optional<std::uint32_t> JobLevelRequirement(std::string_view careerId, std::int32_t level) {
  const BaseLevelData* row = GameDatabase::Instance().StaminaAndExpDataContainer().GetJobLevelData(careerId, level);
  if (!row) return std::nullopt;
  return row->expRequirment;
}

}  // namespace

void LevelAndExp::Init(const ExpData& baseLevel, const SharedTextMap<ExpData>& jobLevels) {
  // Kept for the comparison at the end, since the next line overwrites the stored value.
  const ExpData previous = baseExpData;
  baseExpData = baseLevel.Level != 0 ? baseLevel : ExpData{};
  if (!jobLevels) {
    jobExpDataDict = std::make_shared<TextMap<ExpData>>();
    jobExpDataDict->Set(std::string(startCareerId), ExpData{});
  } else {
    // Only the sizes are compared, so swapping one career for another raises nothing; neither does
    // the first Init, when no map is held yet.
    const bool countChanged = jobExpDataDict && jobExpDataDict->size() != jobLevels->size();
    jobExpDataDict = jobLevels;
    // Raised after the new map is stored, so listeners that query this object see the new careers.
    if (countChanged) OnUnlockedCareersChanged.Invoke();
  }
  if (!onBaseLevelAndExpUpdate.Empty() && !(previous == baseLevel)) {
    onBaseLevelAndExpUpdate.Invoke(baseExpData.Level, GetRatioExpToNextLevel());
  }
}

// With 30 experience and a requirement of 120 this gives 0.25. The result is not capped:
// experience above the requirement gives more than 1.
float LevelAndExp::GetRatioExpToNextLevel() const {
  if (baseExpData.Exp == 0) return 0.0f;
  const auto requirement = BaseLevelRequirement(baseExpData.Level);
  if (!requirement || *requirement == 0) return 0.0f;
  return static_cast<float>(baseExpData.Exp) / static_cast<float>(*requirement);
}

// The percent is a fraction: 0.25 of a requirement of 1000 gives 250.
std::int64_t LevelAndExp::GetCurrentLevelBaseExpByPercent(float percent) const {
  const auto requirement = BaseLevelRequirement(PlayerData::PlayerInfo.BaseLevel.Level);
  if (!requirement) return 0;
  return static_cast<std::int64_t>(std::floor(static_cast<float>(*requirement) * percent));
}

// The career comes from PlayerInfo but its level from the stored map, so a career missing there
// gives 0.
std::int64_t LevelAndExp::GetCurrentLevelJobExpByPercent(float percent) const {
  const std::string& careerId = PlayerData::PlayerInfo.Career;
  ExpData job;
  if (!TryGetJobExpDataByCareerId(careerId, job)) return 0;
  const auto requirement = JobLevelRequirement(careerId, job.Level);
  if (!requirement) return 0;
  return static_cast<std::int64_t>(std::floor(static_cast<float>(*requirement) * percent));
}

// Groups levels in steps of 50: 1 to 49 give 0, 50 gives 1, 120 gives 2 and 299 gives 5. Levels
// outside 1 to 299 also give 0.
std::int32_t LevelAndExp::GetLevelIndex(std::int32_t level) {
  if (level < 1 || level >= 300) return 0;
  return level / 50;
}

bool LevelAndExp::TryGetJobExpDataByCareerId(std::string_view careerId, ExpData& expData) const {
  // Reset first, so a caller never keeps an old value when the result is false.
  expData = ExpData{};
  if (!jobExpDataDict) return false;
  const ExpData* found = jobExpDataDict->Find(careerId);
  if (!found) return false;
  expData = *found;
  return true;
}

// A career counts as unlocked by being in the map, even at level 0.
std::vector<std::string> LevelAndExp::GetUnlockCareerIds() const {
  std::vector<std::string> ids;
  if (!jobExpDataDict) return ids;
  for (const auto& entry : *jobExpDataDict) ids.push_back(entry.first);
  return ids;
}

std::vector<std::string> LevelAndExp::GetMaxLeveledCareerIds() const {
  std::vector<std::string> ids;
  if (!jobExpDataDict) return ids;
  const std::int32_t maxLevel = CareerMasterDataContainer::MaxJobLevel;
  for (const auto& [careerId, exp] : *jobExpDataDict) {
    if (exp.Level == maxLevel) ids.push_back(careerId);
  }
  return ids;
}

}  // namespace Lumaville
