// The stamina and experience container: base, job and club level tables.
#include "data/stamina_and_exp_data_container.hpp"

#include <stdexcept>
#include <utility>

#include "base/format.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

void StaminaAndExpDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  // The callback holds a plain pointer to this container, so the container must outlive the
  // request.
  storageInitializeObjects.push_back(MakeRequest<std::optional<StaminaAndExpResponse>>(
      std::string(LevelsKey),
      [this](std::optional<StaminaAndExpResponse> response) { return GetStaminaAndExpData(std::move(response)); }));
  storageInitializeObjects.push_back(MakeRequest<std::optional<ClubLevels>>(
      std::string(ClubLevelsKey),
      [this](std::optional<ClubLevels> clubLevels) { return GetClubLevelData(std::move(clubLevels)); }));
}

// A table is refused as a whole when a row would land outside it: a base level of 0 (which is also
// what an empty row reads as) or above the number of rows; fewer than 6 job rows or 20 entries in
// one of them; a job level outside 1..20. Two rows of one base level: the later one is kept.
bool StaminaAndExpDataContainer::GetStaminaAndExpData(std::optional<StaminaAndExpResponse> response) {
  if (!response) {
    lv::engine::Debug::LogError("StaminaAndExpDataContainer: \"Levels\" has no value");
    return false;
  }
  const auto& baseLevels = response->baseLevels;
  if (baseLevels.empty()) throw std::invalid_argument("Levels: no base levels");
  // One slot more than there are rows lets a level index its slot directly: 3 rows give slots
  // 0..3, and slot 0 stays empty because level 0 is refused below.
  std::vector<std::optional<LevelData>> levels(baseLevels.size() + 1);
  for (std::size_t i = 0; i < baseLevels.size(); ++i) {
    // In the unsigned type a negative level becomes a huge number, so the upper bound refuses it
    // as well.
    const std::size_t level = baseLevels[i].currentLevel;
    if (level == 0 || level > baseLevels.size()) {
      throw std::invalid_argument(
          lv::Format("Levels: base level row {0} has level {1}, outside 1..{2}", i, level, baseLevels.size()));
    }
    // A repeated level leaves a gap elsewhere: rows with levels 1, 2, 2 fill slots 1 and 2, and
    // slot 3 stays empty.
    levels[level] = baseLevels[i];
  }

  const auto& jobLevels = response->jobLevels;
  // Only too few rows are refused; rows beyond the sixth, like entries beyond the twentieth in a
  // row, are ignored by the loops below.
  if (jobLevels.size() < static_cast<std::size_t>(MaxJobLevelTierIndex)) {
    throw std::invalid_argument(
        lv::Format("Levels: {0} job-level rows, {1} needed", jobLevels.size(), MaxJobLevelTierIndex));
  }
  JobTable jobs{};
  for (std::size_t t = 0; t < static_cast<std::size_t>(MaxJobLevelTierIndex); ++t) {
    if (jobLevels[t].size() < static_cast<std::size_t>(MaxJobLevelIndex)) {
      throw std::invalid_argument(lv::Format("Levels: job-level row {0} has {1} entries, {2} needed", t,
                                             jobLevels[t].size(), MaxJobLevelIndex));
    }
    for (std::size_t j = 0; j < static_cast<std::size_t>(MaxJobLevelIndex); ++j) {
      const BaseLevelData& entry = jobLevels[t][j];
      const int level = entry.currentLevel;
      if (level < 1 || level > MaxJobLevelIndex) {
        throw std::invalid_argument(lv::Format("Levels: job-level entry ({0}, {1}) has level {2}, outside 1..{3}", t, j,
                                               level, MaxJobLevelIndex));
      }
      // The slot follows the level in the entry, not the entry's position: level 5 lands in slot 4
      // wherever it stands among the first 20.
      jobs[t][static_cast<std::size_t>(level - 1)] = entry;
    }
  }

  // The members are replaced only after the last possible throw above, so a bad job row also keeps
  // the previous base table.
  levelDatas = std::move(levels);
  jobDatas = jobs;
  return true;
}

bool StaminaAndExpDataContainer::GetClubLevelData(std::optional<ClubLevels> clubLevels) {
  if (!clubLevels) {
    lv::engine::Debug::LogError("StaminaAndExpDataContainer: \"ClubLevels\" has no value");
    return false;
  }
  // The optional list is moved as it is, so a document without levels clears a table kept earlier.
  clubLevelDatas = std::move(clubLevels->levels);
  return true;
}

// Slot 0 and gaps pass the range check but hold nothing, so they give null too. The pointer leads
// into levelDatas and is invalid once another load replaces that vector.
const LevelData* StaminaAndExpDataContainer::GetBaseLevelData(std::int32_t level) const {
  if (level < 0 || static_cast<std::size_t>(level) >= levelDatas.size()) return nullptr;
  const auto& slot = levelDatas[static_cast<std::size_t>(level)];
  return slot ? &*slot : nullptr;
}

const BaseLevelData* StaminaAndExpDataContainer::GetJobLevelData(std::string_view careerId, std::int32_t level) const {
  // Tiers count from 1 and table rows from 0: tier 1 reads row 0, and tier 0 becomes -1, which the
  // next check turns into null. The answer depends on what the career container holds at the time
  // of the call.
  const std::int32_t tier = GameDatabase::Instance().CareerMasterDataContainer().GetCareerTier(careerId) - 1;
  if (tier < 0 || tier >= MaxJobLevelTierIndex) return nullptr;
  if (level < 1 || level > MaxJobLevelIndex) return nullptr;
  const auto& slot = jobDatas[static_cast<std::size_t>(tier)][static_cast<std::size_t>(level - 1)];
  return slot ? &*slot : nullptr;
}

// Unlike the base and job tables, this one is indexed by plain position: 0 returns the first
// stored entry, whatever level that entry names.
const ClubLevel* StaminaAndExpDataContainer::GetClubLevel(std::int32_t level) const {
  if (!clubLevelDatas || level < 0 || static_cast<std::size_t>(level) >= clubLevelDatas->size()) return nullptr;
  return &(*clubLevelDatas)[static_cast<std::size_t>(level)];
}

}  // namespace Lumaville
